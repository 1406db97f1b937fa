// A chat driven by bytes: each step's byte chooses an operation (add, insert, delete, move, change a text,
// a picture or a quote, mark as deleted, clear, copy, quote the selection, click at an item, resize) and
// the bytes after it its arguments and texts. The texts mix letters, addresses, line, paragraph and page
// breaks, U+0000, byte-order marks and unpaired surrogates. After every step the collection and the
// document must agree: one paragraph for each message that has one, marks that lead back to their message,
// quotes that name only live messages. Formatting and painting must succeed, and the chat is printed and
// saved at the end; its RTF must load again.

#include "FuzzEntry.h"
#include "FuzzPrinting.h"
#include "FuzzViewer.h"

#include "chat/fmxQXChat.h"
#include "formatting/fmxCQXFData.h"
#include "framework/core/fwDateTime.h"

#include <cstdlib>

namespace {

using namespace folian;

struct Bytes {
    fw::ByteView Data;
    std::size_t Pos = 0;

    bool AtEnd() const { return Pos >= Data.size(); }
    int Next() { return AtEnd() ? 0 : static_cast<std::uint8_t>(Data[Pos++]); }

    TQXUnicodeString Text()
    {
        static constexpr char16_t pieces[] = {u'a', u'b', u' ', u'.', u'\n', u'\r', 0x2029, u'\f', 0, 0xFEFF, 0xFFFE,
            0xD800, 0xDC00, u'@', u'w', u'/', u':', 0x05D0, u'\t', u'x'};
        TQXUnicodeString s;
        const int length = Next() % 48;
        for (int i = 0; i < length; ++i) {
            const int c = Next();
            if (c == 255)
                s += u"www.example.com";
            else
                s += pieces[c % std::size(pieces)];
        }
        return s;
    }
};

/// The chat's invariants; a breach aborts.
void Check(TQXChat& chat)
{
    TCustomQXFormattedData& data = *chat.ChatFolian()->QXData();
    int marked = 0;
    for (int i = 0; i < data.GetItemCount(); ++i)
        if (data.IsParaStart(i) && chat.GetMessage(i))
            ++marked;
    int withParagraph = 0;
    for (int i = 0; i < chat.Messages()->Count(); ++i) {
        TQXChatMessage* msg = chat.Messages()->Items(i);
        if (const int itemNo = chat.GetMessageItemNo(msg); itemNo >= 0) {
            ++withParagraph;
            if (chat.GetMessage(itemNo) != msg)
                std::abort();
        }
        if (const TQXChatMessageQuote* quote = msg->Quote();
            quote && quote->Msg() && quote->Msg()->Collection() != chat.Messages())
            std::abort();
    }
    if (marked != withParagraph)
        std::abort();
}

void Step(fuzz::Window& window, TQXChat& chat, Bytes& in)
{
    TQXChatMessageCollection& messages = *chat.Messages();
    const int count = messages.Count();
    const auto index = [&](int extra) { return count + extra > 0 ? in.Next() % (count + extra) : 0; };
    TQXChatUser* user = chat.Users()->Items(in.Next() % 2);
    const fw::TDateTime when = fw::EncodeDate(2024, 1, 1) + in.Next() / 16.0;
    switch (in.Next() % 13) {
    case 0: {
        const int kind = in.Next() % 4;
        TQXChatMessageExtra* extra = nullptr;
        if (kind == 1) {
            auto files = fw::Make<TQXChatMessageExtraFiles>();
            for (int i = in.Next() % 3; i > 0; --i)
                files->AddFile(in.Text(), u"", in.Next() - 1);
            files->AssignDefaultFileTypes();
            extra = files.release();
        } else if (kind == 2) {
            fw::TBitmap bitmap(1 + in.Next() * 8, 1 + in.Next());
            extra = fw::Make<TQXChatMessageExtraImage>(fw::Make<TQXRasterGraphicFM>(bitmap).release(), false, in.Text())
                        .release();
        } else if (kind == 3 && count > 0)
            extra = fw::Make<TQXChatMessageExtraQuote>(messages.Items(index(0)), in.Text(), nullptr).release();
        if (!chat.AddMessage(user, in.Text(), when, extra) && extra)
            fw::Owned<TQXChatMessageExtra> refused(extra);
        break;
    }
    case 1:
        chat.InsertMessage(index(1), user, in.Text() + u"i", when);
        break;
    case 2:
        if (count > 0)
            chat.DeleteMessage(index(0));
        break;
    case 3:
        if (count > 0)
            chat.MoveMessage(index(0), index(1));
        break;
    case 4:
        if (count > 0)
            chat.ChangeMessageText(messages.Items(index(0)), in.Text(), -1);
        break;
    case 5:
        if (count > 0) {
            fw::TBitmap bitmap(1 + in.Next(), 1 + in.Next());
            chat.ChangeMessageImage(messages.Items(index(0)), fw::Make<TQXRasterGraphicFM>(bitmap), in.Text());
        }
        break;
    case 6:
        chat.Quote()->CompactQuotes = in.Next() % 2;
        if (count > 0)
            chat.AddMessage(user, in.Text() + u"q", when,
                fw::Make<TQXChatMessageExtraQuote>(messages.Items(index(0)), u"", nullptr).release());
        break;
    case 7:
        if (count > 0)
            chat.MarkMessageAsDeleted(index(0));
        break;
    case 8:
        if (in.Next() % 4 == 0)
            chat.ClearMessages();
        break;
    case 9: {
        TCustomQXFormattedData& data = *window.Viewer->QXData();
        if (data.GetItemCount() > 0 && in.Next() % 2) {
            const int a = in.Next() % data.GetItemCount(), b = in.Next() % data.GetItemCount();
            window.Viewer->SetSelectionBounds(std::min(a, b), data.GetOffsBeforeItem(std::min(a, b)), std::max(a, b),
                data.GetOffsAfterItem(std::max(a, b)));
        } else
            window.Viewer->Deselect();
        chat.CopyToClipboard(true);
        break;
    }
    case 10: {
        TQXChatMessage* msg = nullptr;
        TQXUnicodeString text;
        if (chat.GetSelectedTextForQuote(msg, text))
            chat.AddMessage(
                user, in.Text() + u"s", when, fw::Make<TQXChatMessageExtraQuote>(msg, text, nullptr).release());
        break;
    }
    case 11: {
        TCustomQXFormattedData& data = *window.Viewer->QXData();
        window.Viewer->Deselect();
        if (data.GetItemCount() > 0 && window.Viewer->OnQXMouseUp)
            window.Viewer->OnQXMouseUp(window.Viewer, fw::mbLeft, {}, in.Next() % data.GetItemCount(), 0, 0);
        break;
    }
    default:
        window.Form->SetBounds(0, 0, 120 + in.Next() * 3, 300);
        window.Viewer->Format();
    }
}

void Run(fw::ByteView bytes)
{
    fuzz::Window window;
    auto chat = fw::Make<TQXChat>(nullptr);
    chat->SetChatFolian(window.Viewer);
    chat->AddStyles();
    for (int i = 0; i < 2; ++i) {
        TQXChatUser* user = chat->Users()->Add();
        user->IsRightSide = i == 1;
    }
    // A click may delete its message or clear the chat.
    chat->OnClickUser = [](TQXChat* sender, TQXChatUser*) { sender->DeleteMessage(0); };
    chat->OnClickFile = [](TQXChat* sender, TQXChatMessage*, int) { sender->ClearMessages(); };
    chat->OnClickLink = [](TQXChat*, TCustomQXFormattedData*, int) {};
    window.Viewer->Format();
    Bytes in{bytes};
    for (int steps = 0; !in.AtEnd() && steps < 200; ++steps) {
        Step(window, *chat, in);
        Check(*chat);
    }
    window.FormatAndPaint();
    Check(*chat);
    fuzz::ReadRTFBack(fuzz::PrintAndSave(*window.Viewer));
    chat->SetChatFolian(nullptr);
}

std::vector<fw::RawByteString> Seeds()
{
    // Pseudo-random operation streams of a fixed generator: each seed is a different run.
    std::vector<fw::RawByteString> seeds;
    for (std::uint32_t seed : {1u, 7u, 42u, 1234u}) {
        fw::RawByteString bytes;
        std::uint32_t x = seed;
        for (int i = 0; i < 1500; ++i) {
            x = x * 1103515245u + 12345u;
            bytes += static_cast<char>((x >> 16) & 0xFF);
        }
        seeds.push_back(bytes);
    }
    return seeds;
}

const fuzz::Entry entry("chat", Run, Seeds);

} // namespace
