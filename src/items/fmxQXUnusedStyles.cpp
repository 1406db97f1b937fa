// Deleting unused styles: the used flags, the shifts, and the renumbering of references between styles.

#include "items/fmxQXUnusedStyles.h"

#include "style/fmxQXStyle.h"

namespace folian {

namespace {

/// One entry per style of the collection: 0 for a processed kind (1 for its standard styles), 1 otherwise.
void InitFlags(TQXIntegerList& list, const TCustomQXInfos& styles, bool processed)
{
    list.InitWith(processed ? 0 : 1, styles.Count());
    if (processed)
        for (int i = 0; i < styles.Count(); ++i)
            if (styles.InfoItems(i)->Standard)
                list.Put(i, 1);
}

/// Turns the used flags into shifts: a kept style gets 1 + the number of deleted styles before it.
void FlagsToShifts(TQXIntegerList& list)
{
    int shift = 1;
    for (int i = 0; i < list.Count(); ++i) {
        if (list[i] != 0)
            list.Put(i, shift);
        else
            ++shift;
    }
}

/// Frees the styles whose entry is 0, from the last to the first.
void DeleteUnused(const TQXIntegerList& list, TCustomQXInfos& styles)
{
    for (int i = std::min(list.Count(), styles.Count()) - 1; i >= 0; --i)
        if (list[i] == 0)
            styles.Delete(i);
}

void RenumberReference(int& reference, const TQXIntegerList& list)
{
    reference = TQXDeleteUnusedStylesData::Renumbered(list, reference);
}

} // namespace

TQXDeleteUnusedStylesData::TQXDeleteUnusedStylesData(bool textStyles, bool paraStyles, bool listStyles)
    : FTextStyles(textStyles), FParaStyles(paraStyles), FListStyles(listStyles)
{
}

void TQXDeleteUnusedStylesData::Init(TQXStyle& style)
{
    if (FInitialized)
        return;
    InitFlags(FUsedTextStyles, *style.TextStyles(), FTextStyles);
    InitFlags(FUsedParaStyles, *style.ParaStyles(), FParaStyles);
    InitFlags(FUsedListStyles, *style.ListStyles(), FListStyles);
    FInitialized = true;
}

void TQXDeleteUnusedStylesData::ConvertFlagsToShifts(TQXStyle& style)
{
    if (FConvertedToShifts)
        return;
    // Text styles come first, so that the default text style of paragraph styles is renumbered with the
    // finished text-style list.
    if (FTextStyles) {
        FlagsToShifts(FUsedTextStyles);
        TFontInfos& textStyles = *style.TextStyles();
        DeleteUnused(FUsedTextStyles, textStyles);
        for (int i = 0; i < textStyles.Count(); ++i) {
            TFontInfo& textStyle = *textStyles.Items(i);
            RenumberReference(textStyle.BaseStyleNo, FUsedTextStyles);
            RenumberReference(textStyle.NextStyleNo, FUsedTextStyles);
        }
    }
    TParaInfos& paraStyles = *style.ParaStyles();
    if (FParaStyles) {
        FlagsToShifts(FUsedParaStyles);
        DeleteUnused(FUsedParaStyles, paraStyles);
        for (int i = 0; i < paraStyles.Count(); ++i) {
            TParaInfo& paraStyle = *paraStyles.Items(i);
            RenumberReference(paraStyle.BaseStyleNo, FUsedParaStyles);
            RenumberReference(paraStyle.NextParaNo, FUsedParaStyles);
        }
    }
    // The default text style names a text style: it follows the text styles whenever they were processed,
    // whether or not paragraph styles were.
    if (FTextStyles)
        for (int i = 0; i < paraStyles.Count(); ++i)
            RenumberReference(paraStyles.Items(i)->DefStyleNo, FUsedTextStyles);
    if (FListStyles) {
        FlagsToShifts(FUsedListStyles);
        TQXListInfos& listStyles = *style.ListStyles();
        DeleteUnused(FUsedListStyles, listStyles);
        for (int i = 0; i < listStyles.Count(); ++i)
            RenumberReference(listStyles.Items(i)->BaseStyleNo, FUsedListStyles);
    }
    FConvertedToShifts = true;
}

void TQXDeleteUnusedStylesData::MarkUsed(TQXIntegerList& list, int index)
{
    if (index >= 0 && index < list.Count())
        list.Put(index, 1);
}

int TQXDeleteUnusedStylesData::Renumbered(const TQXIntegerList& list, int reference)
{
    if (reference < 0)
        return reference;
    if (reference >= list.Count() || list[reference] == 0)
        return -1;
    return reference - list[reference] + 1;
}

} // namespace folian
