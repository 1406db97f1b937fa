#include "spelling/fmxQXSpellFormUtils.h"

#include "framework/core/fwStringList.h"
#include "spelling/fmxQXSpellFrmFM.h"
#include "spelling/fmxQXSpellWordFrmFM.h"

namespace folian {

void CreateSpellForm(TQXSpellFormStyle style, fw::Owned<TfrmQXCustomSpell>& form)
{
    if (form)
        return;
    if (style == qxspellfrmMSWord) {
        auto sentence = fw::Make<TfrmQXSpellWord>();
        sentence->GetStringsForSuggestions()->Clear();
        form = std::move(sentence);
        return;
    }
    auto classic = fw::Make<TfrmQXSpell>();
    classic->GetStringsForSuggestions()->Clear();
    classic->txtCorrection->SetText({});
    form = std::move(classic);
}

void BeforeShowSpellForm(const TQXUnicodeString& aWord, const TQXUnicodeString& aText, int aStartOffs, int aEndOffs,
    TfrmQXCustomSpell* form, const TFontInfo& style, bool canChangeAll, bool canIgnoreAll, bool canAdd)
{
    if (auto* sentence = dynamic_cast<TfrmQXSpellWord*>(form)) {
        sentence->lstCorrections->SetItemIndex(sentence->lstCorrections->ItemsStrings()->Count() > 0 ? 0 : -1);
        sentence->Init(aText, aStartOffs, aEndOffs - aStartOffs, style);
    } else if (auto* classic = dynamic_cast<TfrmQXSpell*>(form)) {
        // Choosing the first suggestion fills the correction; without one the correction is the word
        // itself, never what the previous word left there.
        if (classic->lstCorrections->ItemsStrings()->Count() > 0)
            classic->lstCorrections->SetItemIndex(0);
        else
            classic->txtCorrection->SetText(aWord);
        classic->txtWrongWord->SetText(aWord);
    }
    // Once hidden, a button stays hidden for the rest of the run.
    if (!canChangeAll)
        form->btnChangeAll->SetVisible(false);
    if (!canIgnoreAll)
        form->btnIgnoreAll->SetVisible(false);
    if (!canAdd)
        form->btnAdd->SetVisible(false);
}

} // namespace folian
