// The editor's public vocabulary: the numbers that stored forms and hosts see.

#include "editor/fmxFolianEdit.h"
#include "editor/fmxQXEditHelper.h"
#include "editor/fmxQXEditQXData.h"
#include "editor/fmxQXEditRootProps.h"
#include "editor/fmxQXLinearPos.h"
#include "editor/fmxQXResize.h"
#include "editor/fmxQXUndo.h"
#include "editor/fmxQXUndoInfos.h"

#include <gtest/gtest.h>

namespace folian::testing {
namespace {

// Stored forms keep the format sets as numbers: the defaults are 47 and 111.
int Bits(TQXDragDropFormats formats)
{
    int bits = 0;
    for (int i = 0; i < fw::EnumCount<TQXDragDropFormat>(); ++i)
        if (formats.Has(static_cast<TQXDragDropFormat>(i)))
            bits |= 1 << i;
    return bits;
}

TEST(EditorVocabularyTest, DefaultFormatSetsHaveTheirStoredValues)
{
    EXPECT_EQ(Bits({qxddQXF, qxddRTF, qxddUnicodeText, qxddBitmap, qxddFiles}), 47);
    EXPECT_EQ(Bits({qxddQXF, qxddRTF, qxddUnicodeText, qxddBitmap, qxddFiles, qxddHTML}), 111);
}

TEST(EditorVocabularyTest, UndoKindsAreNumberedAsHostsSeeThem)
{
    EXPECT_EQ(fw::EnumCount<TQXUndoType>(), 36);
    EXPECT_EQ(static_cast<int>(qxutTyping), 7);
    EXPECT_EQ(static_cast<int>(qxutCustom), 35);
    EXPECT_EQ(fw::EnumName(qxutTableSplit), "qxutTableSplit");
    EXPECT_EQ(fw::EnumCount<TQXUndoAction>(), 20);
    EXPECT_EQ(fw::EnumCount<TQXEditorOption>(), 13);
}

} // namespace
} // namespace folian::testing
