/*
 * Fills a list with the files of one folder and hands the path of the chosen or typed one to
 * `OnFileChosen`. `OpenFile` and `SaveFile` set the mode and the folder, have `FillFileList` read
 * the disk, and then show the form. The visibility of `txtFileName` is the mode: the handlers take
 * a visible edit to mean saving. In that mode the edit and the list follow each other, and
 * `FChanging` breaks the circle. `btnOkClick` reports the path and closes the form, and
 * `FormClose` has it freed.
 */
#include "platform/ios/fmxQXFileOpenFrmFM.h"

#include "framework/controls/fwStdCtrls.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace folian {

namespace {

// Built at the first call, from HOME; without HOME it is the relative path "Documents". The
// reference lets `QXSetDocumentsFolder` replace the value in place.
std::filesystem::path& DocumentsFolderSlot()
{
    static std::filesystem::path folder = [] {
        const char* home = std::getenv("HOME");
        return std::filesystem::path(home ? home : "") / "Documents";
    }();
    return folder;
}

// Empty parts are kept: "*.qxf;" gives "*.qxf" and "", and an empty filter gives one empty mask.
// An empty mask matches no file, so an empty filter lists nothing.
std::vector<TQXUnicodeString> SplitMasks(fw::UnicodeView filter)
{
    std::vector<TQXUnicodeString> masks;
    std::size_t start = 0;
    for (;;) {
        const std::size_t semicolon = filter.find(u';', start);
        masks.emplace_back(filter.substr(start, semicolon == fw::UnicodeView::npos ? semicolon : semicolon - start));
        if (semicolon == fw::UnicodeView::npos)
            return masks;
        start = semicolon + 1;
    }
}

} // namespace

std::filesystem::path QXDocumentsFolder()
{
    return DocumentsFolderSlot();
}

void QXSetDocumentsFolder(std::filesystem::path folder)
{
    DocumentsFolderSlot() = std::move(folder);
}

bool QXMatchesFileMask(fw::UnicodeView name, fw::UnicodeView mask)
{
    const TQXUnicodeString n = fw::LowerCase(name);
    const TQXUnicodeString m = fw::LowerCase(mask);
    // Greedy matching with one step back to the last "*".
    std::size_t i = 0, j = 0, star = TQXUnicodeString::npos, resume = 0;
    // Take the mask "*.txt" and the name "a.txt.txt". The star is noted at j = 0, and ".txt" first
    // matches up to i = 5, where the mask is used up but the name is not. Each failure lets the
    // star take one more character, until resume = 5 and the second ".txt" ends both texts.
    while (i < n.size()) {
        if (j < m.size() && (m[j] == u'?' || m[j] == n[i])) {
            ++i;
            ++j;
        } else if (j < m.size() && m[j] == u'*') {
            star = j++;
            resume = i;
        } else if (star != TQXUnicodeString::npos) {
            j = star + 1;
            i = ++resume;
        } else {
            return false;
        }
    }
    // Stars left over match an empty run, so "a*" accepts "a".
    while (j < m.size() && m[j] == u'*')
        ++j;
    return j == m.size();
}

// The handlers and both opening methods use these control pointers unchecked, so `Init` must have
// run before them.
void TfrmChooseFile::Init()
{
    Inherited::Init();
    SetCaption(u"Open");
    SetBounds(0, 0, 337, 480);
    OnClose = fw::TCloseEvent(this, &TfrmChooseFile::FormClose);

    TopToolBar = AddChild(fw::Make<fw::TControl>());
    TopToolBar->SetAlign(fw::alTop);
    TopToolBar->SetHeight(44);

    btnOk = TopToolBar->AddChild(fw::Make<fw::TButton>());
    btnOk->SetAlign(fw::alLeft);
    btnOk->SetSize({65, 44});
    btnOk->SetStyleLookup("donetoolbutton");
    btnOk->SetText(u"Open");
    btnOk->OnClick = fw::TNotifyEvent(this, &TfrmChooseFile::btnOkClick);

    btnCancel1 = TopToolBar->AddChild(fw::Make<fw::TButton>());
    btnCancel1->SetAlign(fw::alRight);
    btnCancel1->SetSize({44, 44});
    btnCancel1->SetStyleLookup("stoptoolbutton");
    btnCancel1->OnClick = fw::TNotifyEvent(this, &TfrmChooseFile::btnCancel1Click);

    ToolBarLabel = TopToolBar->AddChild(fw::Make<fw::TLabel>());
    ToolBarLabel->SetAlign(fw::alClient);
    ToolBarLabel->SetStyleLookup("toollabel");
    ToolBarLabel->SetTextAlign(fw::taCenter);
    ToolBarLabel->SetText(u"Files");

    txtFileName = AddChild(fw::Make<fw::TEdit>());
    txtFileName->SetAlign(fw::alTop);
    txtFileName->SetHeight(22);
    txtFileName->Touch.InteractiveGestures = {fw::igLongTap, fw::igDoubleTap};
    txtFileName->OnChange = fw::TNotifyEvent(this, &TfrmChooseFile::txtFileNameChangeTracking);

    lstFiles = AddChild(fw::Make<fw::TListBox>());
    lstFiles->SetAlign(fw::alClient);
    lstFiles->DisableFocusEffect = true;
    lstFiles->DefaultItemStyles = {};
    lstFiles->OnChange = fw::TNotifyEvent(this, &TfrmChooseFile::lstFilesChange);
}

void TfrmChooseFile::OpenFile(
    const TQXUnicodeString& caption, const TQXUnicodeString& path, const TQXUnicodeString& filter)
{
    ToolBarLabel->SetText(caption);
    // The mode is set before the list is filled, since selecting the first line there can call
    // `lstFilesChange`, which reads it.
    txtFileName->SetVisible(false);
    FPath = path;
    btnOk->SetText(u"Open");
    FillFileList(filter);
    Show();
    lstFiles->SetFocus();
}

void TfrmChooseFile::SaveFile(const TQXUnicodeString& caption, const TQXUnicodeString& path,
    const TQXUnicodeString& filter, const TQXUnicodeString& defFileName)
{
    ToolBarLabel->SetText(caption);
    txtFileName->SetVisible(true);
    FPath = path;
    btnOk->SetText(u"Save");
    FillFileList(filter);
    // Set after the list is filled, because selecting the first file there can put that file's
    // name in the edit. The direct call below then selects the line of the default name, or none
    // when no file has it.
    txtFileName->SetText(defFileName);
    txtFileNameChangeTracking(txtFileName);
    Show();
    txtFileName->SetFocus();
}

void TfrmChooseFile::FillFileList(const TQXUnicodeString& filter)
{
    const TQXUnicodeString documents = QXDocumentsFolder().u16string();
    // `FPath` comes in relative and leaves with the documents folder in front: "Work" becomes that
    // folder followed by "/Work". Another call needs a fresh relative value, which both callers
    // set.
    FPath = FPath.empty() ? documents : documents + u"/" + FPath;
    lstFiles->SetItems({});

    std::error_code error;
    const std::filesystem::path folder(FPath);
    FFolderExists = std::filesystem::is_directory(folder, error);
    if (!FFolderExists) {
        lstFiles->SetItems({u"(Invalid path)"});
        lstFiles->SetEnabled(false);
        return;
    }
    std::vector<TQXUnicodeString> names;
    // The folder is read again for each mask, so names come grouped by mask, in the order in which
    // the directory yields them. An error ends the reading for that mask and keeps the names found
    // so far.
    for (const TQXUnicodeString& mask : SplitMasks(filter)) {
        for (auto it = std::filesystem::directory_iterator(folder, error);
             !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
            std::error_code kind;
            if (!it->is_regular_file(kind))
                continue;
            const TQXUnicodeString name = it->path().filename().u16string();
            if (QXMatchesFileMask(name, mask))
                names.push_back(name);
        }
    }
    lstFiles->BeginUpdate();
    fw::ScopeGuard endUpdate([this] { lstFiles->EndUpdate(); });
    // A disabled list means that its line is a message and not a file; `txtFileNameChangeTracking`
    // relies on this.
    lstFiles->SetEnabled(!names.empty());
    if (names.empty()) {
        lstFiles->SetItems({u"(No files found)"});
        return;
    }
    lstFiles->SetItems(names);
    lstFiles->SetItemIndex(0);
}

void TfrmChooseFile::lstFilesChange(fw::TObject* /*sender*/)
{
    const int index = lstFiles->ItemIndex();
    // While typing moves the selection, `FChanging` is set, so that the selected line does not
    // write back over the text.
    if (txtFileName->Visible() && index >= 0 && !FChanging)
        txtFileName->SetText(lstFiles->Lines()[static_cast<std::size_t>(index)].Text);
}

void TfrmChooseFile::txtFileNameChangeTracking(fw::TObject* /*sender*/)
{
    if (!lstFiles->Enabled())
        return;
    FChanging = true;
    fw::ScopeGuard done([this] { FChanging = false; });
    const std::vector<fw::TListBoxItem>& lines = lstFiles->Lines();
    // Only an exact match counts, letter case included. Any other text clears the selection.
    const auto found = std::find_if(
        lines.begin(), lines.end(), [&](const fw::TListBoxItem& line) { return line.Text == txtFileName->Text(); });
    lstFiles->SetItemIndex(found == lines.end() ? -1 : static_cast<int>(found - lines.begin()));
}

void TfrmChooseFile::btnOkClick(fw::TObject* /*sender*/)
{
    if (!FFolderExists)
        return;
    TQXUnicodeString name;
    if (txtFileName->Visible())
        name = txtFileName->Text();
    else if (const int index = lstFiles->ItemIndex(); index >= 0)
        name = lstFiles->Lines()[static_cast<std::size_t>(index)].Text;
    if (name.empty())
        return;
    // The handler may destroy the form, so it is closed only if the weak reference still holds.
    fw::Weak<TfrmChooseFile> self(this);
    if (OnFileChosen) {
        // A folder given as "Work/" already ends in the delimiter and gets no second one.
        const bool delimited = !FPath.empty() && FPath.back() == u'/';
        OnFileChosen(this, (delimited ? FPath : FPath + u"/") + name);
    }
    if (self)
        Close();
}

void TfrmChooseFile::btnCancel1Click(fw::TObject* /*sender*/)
{
    Close();
}

void TfrmChooseFile::FormClose(fw::TObject* /*sender*/, fw::TCloseAction& action)
{
    action = fw::caFree;
}

} // namespace folian
