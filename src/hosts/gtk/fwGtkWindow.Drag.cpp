// Drag and drop with other programs and between the forms of this one.
//
// GTK tells a target that the pointer left just before it tells of the drop. The form must not hear that
// leave (a drop follows an over, never a leave, or the drop caret is gone), so a leave is passed on only
// from the main loop, after the dispatch in which a drop would have come.

#include "hosts/gtk/fwGtkWindow.h"
#include "framework/controls/fwDragDrop.h"
#include "framework/drawing/fwBitmap.h"

#include <gtk/gtk.h>

#include <cstdint>

namespace fw::gtk {

namespace {

// GTK hands these numbers back as `info` with each request and answer, which tells the handlers
// the kind of data without comparing target atoms.
enum DragInfo : std::uint8_t { diLocal = 1, diUris, diImage, diText };

// Drags between the forms of this process carry the dragged object itself; the target only names it.
constexpr const char* localTarget = "application/x-folian-drag";
// Set by BeginDrag and cleared when the state of that drag's source is deleted. A drop target in
// this process takes its own share of the object from here.
std::shared_ptr<const TDragObject> localDrag;

// The order is the preference, since gtk_drag_dest_find_target returns the first entry that the
// source offers too: a drag with both URIs and text arrives as files. The caller owns the returned
// list.
GtkTargetList* DropTargets()
{
    GtkTargetList* list = gtk_target_list_new(nullptr, 0);
    gtk_target_list_add(list, gdk_atom_intern_static_string(localTarget), GTK_TARGET_SAME_APP, diLocal);
    gtk_target_list_add_uri_targets(list, diUris);
    gtk_target_list_add_image_targets(list, diImage, FALSE);
    gtk_target_list_add_text_targets(list, diText);
    return list;
}

// When several bits are set, move wins over copy and copy over link: COPY | MOVE gives doMove.
TDragOperation OperationOf(GdkDragAction action)
{
    if (action & GDK_ACTION_MOVE)
        return doMove;
    if (action & GDK_ACTION_COPY)
        return doCopy;
    if (action & GDK_ACTION_LINK)
        return doLink;
    return doNone;
}

GdkDragAction ActionOf(TDragOperation operation)
{
    switch (operation) {
    case doMove:
        return GDK_ACTION_MOVE;
    case doCopy:
        return GDK_ACTION_COPY;
    case doLink:
        return GDK_ACTION_LINK;
    default:
        // An empty action tells the source that a drop here would be refused.
        return GdkDragAction(0);
    }
}

FormWindow* Self(gpointer data)
{
    return static_cast<FormWindow*>(data);
}

// GTK calls plain functions with the window as user data; this one and those below pass the call
// on to the method.
gboolean MotionSignal(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time, gpointer self)
{
    return Self(self)->OnDragMotion(context, x, y, time);
}
void LeaveSignal(GtkWidget*, GdkDragContext* context, guint time, gpointer self)
{
    Self(self)->OnDragLeave(context, time);
}
gboolean DropSignal(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time, gpointer self)
{
    return Self(self)->OnDragDrop(context, x, y, time);
}
void ReceivedSignal(
    GtkWidget*, GdkDragContext* context, gint x, gint y, GtkSelectionData* data, guint info, guint time, gpointer self)
{
    Self(self)->OnDragDataReceived(context, x, y, data, info, time);
}
void GetSignal(GtkWidget*, GdkDragContext* context, GtkSelectionData* data, guint info, guint, gpointer self)
{
    Self(self)->OnDragDataGet(context, data, info);
}
void EndSignal(GtkWidget*, GdkDragContext* context, gpointer self)
{
    Self(self)->OnDragEnd(context);
}

} // namespace

/// What a target knows of the drag over it.
struct DropState {
    GdkDragContext* Context = nullptr;
    TDragObject Object;
    // Set only for a drag from this process. The share keeps the object alive for the target even
    // after the source has let go of it.
    std::shared_ptr<const TDragObject> Local;
    // Data is asked for once in a drag; the motions that come before the answer only update the
    // point.
    bool Requested = false;
    bool HaveData = false;
    // True once the form was told of the drag. Until then it is owed no leave.
    bool Entered = false;
    // From here on the arrival of data completes the drop instead of answering a motion.
    bool Dropping = false;
    TDragOperation Operation = doNone;
    TPointF Point;
    guint Time = 0;
    // The pending idle source that will tell the form of a leave, or 0. Whoever cancels or runs it
    // must set it to 0, because the destructor removes whatever is named here.
    guint LeaveSource = 0;

    // The reference keeps the context's address from being reused, so comparing pointers is enough
    // to recognise the same drag.
    explicit DropState(GdkDragContext* context) : Context(GDK_DRAG_CONTEXT(g_object_ref(context))) { }
    ~DropState()
    {
        if (LeaveSource)
            g_source_remove(LeaveSource);
        g_object_unref(Context);
    }
    const TDragObject& Data() const { return Local ? *Local : Object; }
};

/// A drag that this form started.
struct DragSourceState {
    std::shared_ptr<const TDragObject> Data;
    GdkDragContext* Context = nullptr;
};

// Both states are defined in this source file only, so the window's owning pointers delete them
// through these operators.
void DragStateDeleter::operator()(DropState* state) const
{
    delete state;
}

void DragStateDeleter::operator()(DragSourceState* state) const
{
    // A source form that goes during its drag takes the object that other forms would have been handed.
    if (state && localDrag == state->Data)
        localDrag.reset();
    delete state;
}

void FormWindow::ConnectDrop()
{
    // No default handling is asked for: OnDragMotion must report the status itself, and the drop
    // handlers must fetch the data and finish the drag.
    gtk_drag_dest_set(
        FSurface, GtkDestDefaults(0), nullptr, 0, GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_MOVE | GDK_ACTION_LINK));
    GtkTargetList* targets = DropTargets();
    gtk_drag_dest_set_target_list(FSurface, targets);
    gtk_target_list_unref(targets);
    g_signal_connect(FSurface, "drag-motion", G_CALLBACK(MotionSignal), this);
    g_signal_connect(FSurface, "drag-leave", G_CALLBACK(LeaveSignal), this);
    g_signal_connect(FSurface, "drag-drop", G_CALLBACK(DropSignal), this);
    g_signal_connect(FSurface, "drag-data-received", G_CALLBACK(ReceivedSignal), this);
    // The last two signals concern drags that start here. They share the surface with the drop
    // signals, and their handlers compare the context with FDragSource.
    g_signal_connect(FSurface, "drag-data-get", G_CALLBACK(GetSignal), this);
    g_signal_connect(FSurface, "drag-end", G_CALLBACK(EndSignal), this);
}

bool FormWindow::OnDragMotion(GdkDragContext* context, int x, int y, unsigned time)
{
    // A different context is a new drag, and nothing known of the old one holds for it.
    if (FDrop && FDrop->Context != context)
        FDrop.reset();
    if (!FDrop)
        FDrop.reset(new DropState(context));
    DropState& drop = *FDrop;
    if (drop.LeaveSource) {
        // Back in before the leave was passed on: the form never hears that it left.
        g_source_remove(drop.LeaveSource);
        drop.LeaveSource = 0;
    }
    drop.Point = {static_cast<float>(x), static_cast<float>(y)};
    drop.Time = time;
    if (!drop.HaveData) {
        // The form decides on what is dragged, which other programs hand over only when asked.
        if (!drop.Requested) {
            GdkAtom target = gtk_drag_dest_find_target(FSurface, context, nullptr);
            if (target == GDK_NONE) {
                gdk_drag_status(context, GdkDragAction(0), time);
                return TRUE;
            }
            drop.Requested = true;
            gtk_drag_get_data(FSurface, context, target, time);
        }
        // No status is given yet. OnDragDataReceived calls this method again once the data is
        // there, and that call reports the operation.
        return TRUE;
    }
    // A handler may run code that destroys the window or ends the drag. The flag is held by a copy
    // of its shared pointer, so it can be read when the members no longer can; it has to be tested
    // before FDrop.
    auto alive = FAlive;
    if (!drop.Entered) {
        drop.Entered = true;
        Guarded([&] { FForm.HandleDragEnter(drop.Data(), drop.Point); });
        if (!*alive || !FDrop)
            return TRUE;
    }
    TDragOperation operation = doNone;
    Guarded([&] { operation = FForm.HandleDragOver(FDrop->Data(), FDrop->Point); });
    if (!*alive || !FDrop)
        return TRUE;
    FDrop->Operation = operation;
    gdk_drag_status(context, ActionOf(operation), time);
    return TRUE;
}

void FormWindow::OnDragLeave(GdkDragContext* context, unsigned)
{
    // Once the drop has begun, a leave no longer counts.
    if (!FDrop || FDrop->Context != context || FDrop->Dropping)
        return;
    // The form never heard of this drag, so the state goes without a word to it.
    if (!FDrop->Entered) {
        FDrop.reset();
        return;
    }
    if (FDrop->LeaveSource)
        return;
    auto alive = FAlive;
    struct Leave {
        FormWindow* Window;
        std::shared_ptr<bool> Alive;
    };
    // The destroy callback frees the Leave record both after the source has run and when a motion,
    // a drop or the destructor of DropState removes it early.
    FDrop->LeaveSource = g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            auto* leave = static_cast<Leave*>(data);
            if (*leave->Alive && leave->Window->FDrop) {
                FormWindow* window = leave->Window;
                // Cleared before the state is deleted, since the destructor would otherwise remove
                // the source that is running now.
                window->FDrop->LeaveSource = 0;
                window->FDrop.reset();
                Guarded([&] { window->FForm.HandleDragLeave(); });
            }
            return G_SOURCE_REMOVE;
        },
        new Leave{this, alive}, [](gpointer data) { delete static_cast<Leave*>(data); });
}

bool FormWindow::OnDragDrop(GdkDragContext* context, int x, int y, unsigned time)
{
    // There may be no state for this context, for instance when the leave came before any data did
    // and OnDragLeave discarded it.
    if (!FDrop || FDrop->Context != context)
        FDrop.reset(new DropState(context));
    DropState& drop = *FDrop;
    if (drop.LeaveSource) {
        g_source_remove(drop.LeaveSource);
        drop.LeaveSource = 0;
    }
    drop.Dropping = true;
    drop.Point = {static_cast<float>(x), static_cast<float>(y)};
    drop.Time = time;
    if (drop.HaveData) {
        // The data came during an earlier motion. Null data makes the receiver keep it and go
        // straight to the drop.
        OnDragDataReceived(context, x, y, nullptr, 0, time);
        return TRUE;
    }
    GdkAtom target = gtk_drag_dest_find_target(FSurface, context, nullptr);
    if (target == GDK_NONE) {
        gtk_drag_finish(context, FALSE, FALSE, time);
        FDrop.reset();
        return FALSE;
    }
    // If a motion has already asked, its answer is still to come and will find Dropping set, so it
    // completes the drop.
    if (!drop.Requested) {
        drop.Requested = true;
        gtk_drag_get_data(FSurface, context, target, time);
    }
    return TRUE;
}

void FormWindow::OnDragDataReceived(GdkDragContext* context, int x, int y, void* data, unsigned info, unsigned time)
{
    // An answer for a drag that is over or was replaced is ignored.
    if (!FDrop || FDrop->Context != context)
        return;
    DropState& drop = *FDrop;
    if (data && !drop.HaveData) {
        auto* selection = static_cast<GtkSelectionData*>(data);
        // Set even if the conversion below yields nothing: the form then decides on an empty
        // object, and the data is not asked for again.
        drop.HaveData = true;
        drop.Object = {};
        switch (info) {
        case diLocal:
            drop.Local = localDrag;
            break;
        case diUris:
            if (gchar** uris = gtk_selection_data_get_uris(selection)) {
                for (gchar** uri = uris; *uri; ++uri) {
                    // A URI that is no local file gives null and is skipped, so a web address
                    // among the dropped items adds no entry to Files.
                    if (gchar* file = g_filename_from_uri(*uri, nullptr, nullptr)) {
                        drop.Object.Files.push_back(Utf16(file));
                        g_free(file);
                    }
                }
                g_strfreev(uris);
            }
            break;
        case diImage:
            if (GdkPixbuf* pixbuf = gtk_selection_data_get_pixbuf(selection)) {
                drop.Object.Data = std::shared_ptr<const TBitmap>(BitmapFromPixbuf(pixbuf));
                g_object_unref(pixbuf);
            }
            break;
        case diText:
            if (guchar* text = gtk_selection_data_get_text(selection)) {
                drop.Object.Data = Utf16(reinterpret_cast<const char*>(text));
                g_free(text);
            }
            break;
        default:
            break;
        }
    }
    if (!drop.Dropping) {
        // With the data at hand, the motion that had to wait now enters the form and reports its
        // status.
        OnDragMotion(context, x, y, time);
        return;
    }
    // The drop: an over first when the data came only now, then the drop itself, and no leave.
    auto alive = FAlive;
    if (!drop.Entered) {
        drop.Entered = true;
        Guarded([&] { FForm.HandleDragEnter(drop.Data(), drop.Point); });
        if (!*alive || !FDrop)
            return;
        // No motion has asked the form since the data came, so Operation is still doNone and would
        // refuse the drop.
        Guarded([&] { FDrop->Operation = FForm.HandleDragOver(FDrop->Data(), FDrop->Point); });
        if (!*alive || !FDrop)
            return;
    }
    // Taken out of the window first: the object outlives whatever the handler does, and a drag
    // that begins meanwhile gets a state of its own.
    std::unique_ptr<DropState, DragStateDeleter> dropped = std::move(FDrop);
    bool accepted = dropped->Operation != doNone;
    if (accepted)
        Guarded([&] { FForm.HandleDragDrop(dropped->Data(), dropped->Point); });
    else
        Guarded([&] { FForm.HandleDragLeave(); });
    // The third argument asks the source to delete its data, which is right only for an accepted
    // move.
    gtk_drag_finish(context, accepted, accepted && dropped->Operation == doMove, time);
}

// The local target is offered for every object, the others only for what the object holds. Copy
// and move are the actions offered, although ConnectDrop accepts links as well.
void FormWindow::BeginDrag(std::shared_ptr<const TDragObject> data, const TBitmap* preview)
{
    GtkTargetList* targets = gtk_target_list_new(nullptr, 0);
    gtk_target_list_add(targets, gdk_atom_intern_static_string(localTarget), GTK_TARGET_SAME_APP, diLocal);
    if (!data->Files.empty())
        gtk_target_list_add_uri_targets(targets, diUris);
    if (data->Bitmap())
        gtk_target_list_add_image_targets(targets, diImage, TRUE);
    if (data->HasString())
        gtk_target_list_add_text_targets(targets, diText);
    // GTK takes the device, the time and, because of the -1 coordinates, the starting point from
    // this event. The call returns a copy that has to be freed.
    GdkEvent* current = gtk_get_current_event();
    GdkDragContext* context = gtk_drag_begin_with_coordinates(
        FSurface, targets, GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_MOVE), GDK_BUTTON_PRIMARY, current, -1, -1);
    if (current)
        gdk_event_free(current);
    gtk_target_list_unref(targets);
    if (!context) {
        // The form hears of an end even when the drag could not start.
        Guarded([&] { FForm.HandleDragEnd(doNone); });
        return;
    }
    if (preview) {
        if (GdkPixbuf* icon = PixbufFromBitmap(*preview)) {
            gtk_drag_set_icon_pixbuf(context, icon, 0, 0);
            g_object_unref(icon);
        }
    }
    localDrag = data;
    FDragSource.reset(new DragSourceState);
    FDragSource->Data = std::move(data);
    FDragSource->Context = context;
}

void FormWindow::OnDragDataGet(GdkDragContext* context, void* data, unsigned info)
{
    if (!FDragSource || FDragSource->Context != context)
        return;
    auto* selection = static_cast<GtkSelectionData*>(data);
    const TDragObject& object = *FDragSource->Data;
    switch (info) {
    case diLocal:
        // The answer carries no bytes: the receiver takes the object from localDrag, but the
        // request still has to be answered under its own target.
        gtk_selection_data_set(
            selection, gtk_selection_data_get_target(selection), 8, reinterpret_cast<const guchar*>(""), 0);
        break;
    case diUris: {
        std::vector<gchar*> uris;
        for (const auto& file : object.Files)
            if (gchar* uri = g_filename_to_uri(Utf8(file).c_str(), nullptr, nullptr))
                uris.push_back(uri);
        // GTK reads the array up to a null entry. The loop below passes that entry to g_free too,
        // which ignores null.
        uris.push_back(nullptr);
        gtk_selection_data_set_uris(selection, uris.data());
        for (gchar* uri : uris)
            g_free(uri);
        break;
    }
    case diImage:
        if (const TBitmap* bitmap = object.Bitmap()) {
            if (GdkPixbuf* pixbuf = PixbufFromBitmap(*bitmap)) {
                gtk_selection_data_set_pixbuf(selection, pixbuf);
                g_object_unref(pixbuf);
            }
        }
        break;
    case diText:
        if (const UnicodeString* text = object.String()) {
            std::string utf8 = Utf8(*text);
            gtk_selection_data_set_text(selection, utf8.c_str(), static_cast<gint>(utf8.size()));
        }
        break;
    default:
        break;
    }
}

void FormWindow::OnDragEnd(GdkDragContext* context)
{
    if (!FDragSource || FDragSource->Context != context)
        return;
    TDragOperation operation = OperationOf(gdk_drag_context_get_selected_action(context));
    // A cancelled or refused drag may still have a selected action, so success is checked
    // separately.
    if (gdk_drag_drop_succeeded(context) == FALSE)
        operation = doNone;
    // Released before the form is told, so that a drag begun from HandleDragEnd is not wiped out
    // here. This also clears localDrag if it still holds this drag's object.
    FDragSource.reset();
    Guarded([&] { FForm.HandleDragEnd(operation); });
}

} // namespace fw::gtk
