/*
 * Puts entries and an image on the GTK clipboard and reads back what the clipboard holds. `Offer`
 * packs the data into a heap object that GTK calls back: `Get` serves one requested target, and
 * `Cleared` deletes the object. `FCurrent` points to the standing offer without owning it, and the
 * offer points back through `Owner`; whichever goes first cuts the link. Reads answer from
 * `FCurrent` while the offer holds the clipboard, and otherwise wait for the other program under a
 * `NestedWait`.
 */
#include "hosts/gtk/fwGtkClipboard.h"

#include "hosts/gtk/fwGtkWaits.h"

#include <gtk/gtk.h>

namespace fw::gtk {

namespace {

// Target infos above the entry indexes.
constexpr guint textInfo = 0x7fff0000;
constexpr guint imageInfo = 0x7fff0001;

bool IsTextMime(std::string_view mime)
{
    return mime == TextMime;
}

} // namespace

/// What one offer holds. GTK owns it from the offer on and frees it when the clipboard passes to
/// someone else, which may be after the SystemClipboard is gone.
struct ClipboardOffer {
    SystemClipboard* Owner = nullptr;
    std::vector<ClipboardEntry> Entries;
    GdkPixbuf* Image = nullptr;
    int Text = -1; ///< Index of the text entry, or -1.

    ~ClipboardOffer()
    {
        if (Image)
            g_object_unref(Image);
    }

    const ClipboardEntry* Find(std::string_view mime) const
    {
        for (const auto& entry : Entries)
            if (entry.Mime == mime)
                return &entry;
        return nullptr;
    }

    static void Get(GtkClipboard*, GtkSelectionData* data, guint info, gpointer self)
    {
        auto* offer = static_cast<ClipboardOffer*>(self);
        if (info == textInfo && offer->Text >= 0) {
            const auto& text = offer->Entries[static_cast<std::size_t>(offer->Text)].Data;
            // GTK converts the UTF-8 text to whichever text target was asked for, so text does not
            // go out as raw bytes like the other entries.
            gtk_selection_data_set_text(data, text.data(), static_cast<gint>(text.size()));
        } else if (info == imageInfo && offer->Image) {
            gtk_selection_data_set_pixbuf(data, offer->Image);
        } else if (info < offer->Entries.size()) {
            const auto& entry = offer->Entries[info];
            // The 8 is the number of bits per item, which makes the length a count of bytes.
            gtk_selection_data_set(data, gtk_selection_data_get_target(data), 8,
                reinterpret_cast<const guchar*>(entry.Data.data()), static_cast<gint>(entry.Data.size()));
        }
    }

    static void Cleared(GtkClipboard*, gpointer self)
    {
        auto* offer = static_cast<ClipboardOffer*>(self);
        // The comparison keeps the end of an old offer from wiping a pointer to a different one.
        // `Owner` is null once the SystemClipboard is gone, and then only the delete remains.
        if (offer->Owner && offer->Owner->FCurrent == offer)
            offer->Owner->FCurrent = nullptr;
        delete offer;
    }
};

SystemClipboard::SystemClipboard()
    : FClipboard(gtk_clipboard_get_for_display(gdk_display_get_default(), GDK_SELECTION_CLIPBOARD))
{
}

SystemClipboard::~SystemClipboard()
{
    if (FCurrent)
        FCurrent->Owner = nullptr;
}

void SystemClipboard::Offer(std::vector<ClipboardEntry> entries, GdkPixbuf* image)
{
    auto* offer = new ClipboardOffer;
    offer->Owner = this;
    for (auto& entry : entries) {
        // A repeated type keeps its first place and takes the last data: A, B, A leaves two
        // entries, with the second A's data at index 0. `Find` and the target infos thus meet each
        // type once.
        bool replaced = false;
        for (auto& kept : offer->Entries)
            if (kept.Mime == entry.Mime) {
                kept.Data = std::move(entry.Data);
                replaced = true;
            }
        if (!replaced)
            offer->Entries.push_back(std::move(entry));
    }
    // The offer takes its own reference, which its destructor drops; the caller keeps the one it
    // has.
    if (image)
        offer->Image = GDK_PIXBUF(g_object_ref(image));

    GtkTargetList* targets = gtk_target_list_new(nullptr, 0);
    for (std::size_t i = 0; i < offer->Entries.size(); ++i) {
        if (IsTextMime(offer->Entries[i].Mime)) {
            // One entry serves several text targets, so they share `textInfo` and the index is
            // kept here for `Get`.
            offer->Text = static_cast<int>(i);
            gtk_target_list_add_text_targets(targets, textInfo);
        } else {
            gtk_target_list_add(
                targets, gdk_atom_intern(offer->Entries[i].Mime.c_str(), FALSE), 0, static_cast<guint>(i));
        }
    }
    // TRUE limits the targets to image formats that GdkPixbuf can write.
    if (offer->Image)
        gtk_target_list_add_image_targets(targets, imageInfo, TRUE);
    int count = 0;
    GtkTargetEntry* table = gtk_target_table_new_from_list(targets, &count);
    gtk_target_list_unref(targets);

    // With nothing to offer, our standing offer is withdrawn. GTK has not seen the new object, so
    // it is deleted here.
    if (count == 0) {
        delete offer;
        Clear();
        return;
    }
    // Taking the clipboard runs the clear function of the offer it replaces, which may be our own.
    if (gtk_clipboard_set_with_data(
            FClipboard, table, static_cast<guint>(count), ClipboardOffer::Get, ClipboardOffer::Cleared, offer)) {
        // Set only after the call, during which `Cleared` may have reset `FCurrent` for our
        // previous offer.
        FCurrent = offer;
        // The null list marks every target as storable, which lets `Store` hand them all over.
        gtk_clipboard_set_can_store(FClipboard, nullptr, 0);
    } else {
        // On failure GTK does not call `Cleared`, so the object is still ours to delete.
        delete offer;
    }
    gtk_target_table_free(table, count);
}

void SystemClipboard::Clear()
{
    // Another program's content is left alone. Clearing runs `Cleared`, which deletes the offer
    // and resets `FCurrent`.
    if (FCurrent)
        gtk_clipboard_clear(FClipboard);
}

bool SystemClipboard::OwnedNow() const
{
    // The clear function arrives from the main loop; the server knows at once that another program
    // has taken the clipboard.
    return FCurrent && gdk_selection_owner_get_for_display(gdk_display_get_default(), GDK_SELECTION_CLIPBOARD);
}

bool SystemClipboard::Has(std::string_view mime)
{
    if (OwnedNow())
        return FCurrent->Find(mime) != nullptr;
    // GTK's wait functions run the main loop until the answer comes, so other events and callbacks
    // may run before this returns.
    NestedWait wait;
    if (IsTextMime(mime))
        return gtk_clipboard_wait_is_text_available(FClipboard);
    // The copy supplies the terminating zero that `gdk_atom_intern` needs and a string view does
    // not promise.
    std::string name(mime);
    return gtk_clipboard_wait_is_target_available(FClipboard, gdk_atom_intern(name.c_str(), FALSE));
}

std::optional<RawByteString> SystemClipboard::Read(std::string_view mime)
{
    if (OwnedNow()) {
        if (const auto* entry = FCurrent->Find(mime))
            return entry->Data;
        return std::nullopt;
    }
    NestedWait wait;
    if (IsTextMime(mime)) {
        gchar* text = gtk_clipboard_wait_for_text(FClipboard);
        if (!text)
            return std::nullopt;
        RawByteString result(text);
        g_free(text);
        return result;
    }
    // Some programs answer a request for any target with their one format, so absent ones are not asked.
    std::string name(mime);
    GdkAtom target = gdk_atom_intern(name.c_str(), FALSE);
    if (!gtk_clipboard_wait_is_target_available(FClipboard, target))
        return std::nullopt;
    GtkSelectionData* data = gtk_clipboard_wait_for_contents(FClipboard, target);
    if (!data)
        return std::nullopt;
    std::optional<RawByteString> result;
    gint length = gtk_selection_data_get_length(data);
    // A negative length means that the request failed. Length 0 is a valid answer and gives an
    // empty string, not nothing.
    if (length >= 0) {
        const guchar* bytes = gtk_selection_data_get_data(data);
        result.emplace(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
    }
    gtk_selection_data_free(data);
    return result;
}

bool SystemClipboard::HasImage()
{
    if (OwnedNow())
        return FCurrent->Image != nullptr;
    NestedWait wait;
    return gtk_clipboard_wait_is_image_available(FClipboard);
}

GdkPixbuf* SystemClipboard::ReadImage()
{
    // Either way the caller gets a reference of its own to release, or null.
    if (OwnedNow())
        return FCurrent->Image ? GDK_PIXBUF(g_object_ref(FCurrent->Image)) : nullptr;
    NestedWait wait;
    return gtk_clipboard_wait_for_image(FClipboard);
}

std::vector<std::string> SystemClipboard::Formats()
{
    std::vector<std::string> names;
    if (OwnedNow()) {
        // An offered image adds no name to this list.
        for (const auto& entry : FCurrent->Entries)
            names.push_back(entry.Mime);
        return names;
    }
    NestedWait wait;
    GdkAtom* targets = nullptr;
    gint count = 0;
    if (gtk_clipboard_wait_for_targets(FClipboard, &targets, &count)) {
        for (gint i = 0; i < count; ++i) {
            gchar* name = gdk_atom_name(targets[i]);
            names.emplace_back(name);
            // Each name is a new string to free, while the atoms are not owned; below, only their
            // array is freed.
            g_free(name);
        }
        g_free(static_cast<void*>(targets));
    }
    return names;
}

void SystemClipboard::Store()
{
    if (FCurrent) {
        NestedWait wait;
        // Asks the clipboard manager to keep the data, so that it can outlast this program.
        gtk_clipboard_store(FClipboard);
    }
}

} // namespace fw::gtk
