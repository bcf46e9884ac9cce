/*
 * Builds a modal GTK dialog from a template and runs it until End is called. Run creates the
 * widgets through the recursive Build, calls the handler with Init and then turns a main loop, in
 * which signal callbacks pass events to the handler through Impl::Send. The callbacks and the
 * public methods share one Impl, which finds widgets by control id and holds back events during
 * the dialog's own updates and after End. Other methods imitate input, measure controls and save
 * pictures. GTK has to be initialized before any of this, which InitializeDialogs does.
 */
#include "platform/gtk/DialogBox.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <map>

namespace gtkui {

namespace {

// Pixels per dialog unit for an 8-point font, whose average character is 6
// pixels wide and 13 high, a unit a quarter and an eighth. The dialogs show
// the desktop's own font; these units give only least sizes (pictures,
// trackbars, buttons), which a larger font outgrows.
constexpr int UNIT_X_NUMERATOR = 6, UNIT_X_DENOMINATOR = 4;
constexpr int UNIT_Y_NUMERATOR = 13, UNIT_Y_DENOMINATOR = 8;
// The command id that the Escape key reports, as if a button with this id had been clicked.
constexpr int ESCAPE_COMMAND = 2;
// Room between neighbours, inside a frame and around the dialog, in pixels
// (the desktop's usual spacing).
constexpr int SPACING = 6;
constexpr int FRAME_PADDING = 8;
constexpr int DIALOG_BORDER = 10;

// Whole-number division rounds down: 7 units are 42 / 4 = 10 pixels across, and 14 units are 182 /
// 8 = 22 pixels down.
int PixelsX(int units) { return units * UNIT_X_NUMERATOR / UNIT_X_DENOMINATOR; }
int PixelsY(int units) { return units * UNIT_Y_NUMERATOR / UNIT_Y_DENOMINATOR; }

// Decodes the bytes and stretches the picture to exactly width by height, whatever its
// proportions. The caller owns the result, which is null when the bytes cannot be decoded.
GdkPixbuf* LoadPicture(const std::string& bytes, int width, int height)
{
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    GdkPixbuf* scaled = nullptr;
    if (gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), nullptr) &&
        gdk_pixbuf_loader_close(loader, nullptr)) {
        // The loader owns this picture; scaling makes a separate one that outlives the loader.
        if (GdkPixbuf* picture = gdk_pixbuf_loader_get_pixbuf(loader))
            scaled = gdk_pixbuf_scale_simple(picture, width, height, GDK_INTERP_BILINEAR);
    } else {
        // A loader must be closed before its last reference goes, after a failure too. Closing one
        // that is already closed does nothing.
        gdk_pixbuf_loader_close(loader, nullptr);
    }
    g_object_unref(loader);
    return scaled;
}

} // namespace

// The state of one dialog during one Run. It lives on Run's stack and the callbacks hold bare
// pointers to it, so the window must be destroyed before Run returns.
struct DialogBox::Impl {
    GtkWidget* window = nullptr;
    // The widgets belong to the window, not to this map. Controls with id 0 are not entered.
    std::map<int, GtkWidget*> controls;
    Handler handler;
    std::function<void(DialogBox&)> onShown;
    // Null until Init has returned, which is how End knows whether there is a loop to quit.
    GMainLoop* loop = nullptr;
    bool updating = false; // set while the procedure changes controls
    bool ended = false;
    // The close requests and keys the window has had, for the tests' presses.
    int closeRequests = 0;
    int keysPressed = 0;
    // What Run returns, set by End.
    int result = 0;
    DialogBox* self = nullptr;

    // The gate for events from GTK's signals. Only Init goes past it, called by Run directly.
    void Send(Event event, int id)
    {
        if (!updating && !ended && handler)
            handler(*self, event, id);
    }
    GtkWidget* Control(int id) const
    {
        auto found = controls.find(id);
        return found == controls.end() ? nullptr : found->second;
    }
};

namespace {

// What a control's signal handler receives. Each connection has its own, freed by the function
// given in Connect.
struct Connection {
    DialogBox::Impl* impl;
    int id;
};

void OnClicked(GtkWidget*, gpointer data)
{
    auto* c = static_cast<Connection*>(data);
    c->impl->Send(DialogBox::Event::Command, c->id);
}

// When radio button B takes over from A, GTK toggles both: the call for A finds it inactive and
// returns, the one for B sends the command. A check box reports either way.
void OnToggled(GtkToggleButton* button, gpointer data)
{
    auto* c = static_cast<Connection*>(data);
    // A radio button reports only its own choice, not the one it ends.
    if (GTK_IS_RADIO_BUTTON(button) && !gtk_toggle_button_get_active(button))
        return;
    c->impl->Send(DialogBox::Event::Command, c->id);
}

// The event carries no position; the handler asks for it with GetPosition.
void OnValueChanged(GtkRange*, gpointer data)
{
    auto* c = static_cast<Connection*>(data);
    c->impl->Send(DialogBox::Event::Scroll, c->id);
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data)
{
    auto* impl = static_cast<DialogBox::Impl*>(data);
    // Counted before Send, so a press is noticed even when the handler is not told.
    ++impl->closeRequests;
    impl->Send(DialogBox::Event::Close, 0);
    // TRUE keeps GTK from destroying the window, so the dialog closes only if the handler calls
    // End.
    return TRUE;
}

gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer data)
{
    auto* impl = static_cast<DialogBox::Impl*>(data);
    ++impl->keysPressed;
    // FALSE passes the key on to GTK, which still has to handle such keys as Tab, Space and Enter.
    if (event->keyval != GDK_KEY_Escape)
        return FALSE;
    impl->Send(DialogBox::Event::Command, ESCAPE_COMMAND);
    return TRUE;
}

gboolean OnShownIdle(gpointer data)
{
    auto* impl = static_cast<DialogBox::Impl*>(data);
    // If End comes before this call, it is still queued when the loop stops. Run's last round of
    // events then gets here with ended set.
    if (impl->onShown && !impl->ended)
        impl->onShown(*impl->self);
    // Removing the source makes this a single call for each Run.
    return G_SOURCE_REMOVE;
}

// Ties a signal to its control id. GObject calls the lambda when the connection goes away, at the
// latest with the widget, and that frees the Connection.
void Connect(GtkWidget* widget, const char* signal, GCallback callback, DialogBox::Impl* impl, int id)
{
    g_signal_connect_data(
        widget, signal, callback, new Connection{impl, id},
        [](gpointer data, GClosure*) { delete static_cast<Connection*>(data); }, GConnectFlags(0));
}

GtkWidget* MakeControl(const ControlTemplate& control, DialogBox::Impl* impl, GSList*& radioGroup)
{
    GtkWidget* widget = nullptr;
    // Radio buttons made one after another share a group, and any other control in between ends
    // it. Rows, columns, grids and fillers do not come through here, so they leave a group whole.
    if (control.kind != ControlKind::RadioButton)
        radioGroup = nullptr;
    switch (control.kind) {
    case ControlKind::GroupBox: widget = gtk_frame_new(control.text.empty() ? nullptr : control.text.c_str()); break;
    case ControlKind::CheckBox:
        widget = gtk_check_button_new_with_label(control.text.c_str());
        Connect(widget, "toggled", G_CALLBACK(OnToggled), impl, control.id);
        break;
    case ControlKind::RadioButton:
        widget = gtk_radio_button_new_with_label(radioGroup, control.text.c_str());
        // Asked for again after each button, because adding one changes the head of the list.
        radioGroup = gtk_radio_button_get_group(GTK_RADIO_BUTTON(widget));
        Connect(widget, "toggled", G_CALLBACK(OnToggled), impl, control.id);
        break;
    case ControlKind::Label:
    case ControlKind::CenteredLabel:
        // Never shortened: the layout gives every text the room it needs.
        widget = gtk_label_new(control.text.c_str());
        // 0 puts the text at the left of the label's room, 0.5 in the middle.
        gtk_label_set_xalign(GTK_LABEL(widget), control.kind == ControlKind::Label ? 0.0f : 0.5f);
        break;
    case ControlKind::Trackbar:
        // The range is 0 to 100 in steps of 1 until SetRange changes it.
        widget = gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, 0, 100, 1);
        gtk_scale_set_draw_value(GTK_SCALE(widget), FALSE);
        Connect(widget, "value-changed", G_CALLBACK(OnValueChanged), impl, control.id);
        break;
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton:
        widget = gtk_button_new_with_label(control.text.c_str());
        Connect(widget, "clicked", G_CALLBACK(OnClicked), impl, control.id);
        break;
    case ControlKind::Picture: {
        GdkPixbuf* picture = LoadPicture(control.picture, PixelsX(control.width), PixelsY(control.height));
        // A picture that cannot be decoded leaves an empty image, so the control still exists and
        // keeps its least size.
        widget = picture ? gtk_image_new_from_pixbuf(picture) : gtk_image_new();
        // The image widget holds a reference of its own, so this one can go.
        if (picture)
            g_object_unref(picture);
        break;
    }
    }
    // Least sizes only: GTK never gives a control less than its text needs.
    gtk_widget_set_size_request(widget, control.width ? PixelsX(control.width) : -1,
                                control.height ? PixelsY(control.height) : -1);
    return widget;
}

// What the layout builds the widgets into.
struct Building {
    DialogBox::Impl* impl;
    // GTK owns the list; it is only passed from one radio button to the next.
    GSList* radioGroup = nullptr;
    // The default button built last, or null when the template has none.
    GtkWidget* defaultButton = nullptr;
};

bool IsContainerItem(const LayoutItem& item)
{
    return item.kind != LayoutItem::Kind::Control && item.kind != LayoutItem::Kind::Filler;
}

// Declared ahead because boxes and grids call it for their children, which may be boxes and grids
// again.
GtkWidget* Build(const LayoutItem& item, Building& building);

// Controls sit in the middle of a row's height; buttons in a column keep
// their own width instead of stretching across it.
void AlignInBox(GtkWidget* widget, const LayoutItem& item, GtkOrientation orientation)
{
    // Containers and fillers keep GTK's default of filling the room they get.
    if (IsContainerItem(item) || item.kind == LayoutItem::Kind::Filler)
        return;
    if (orientation == GTK_ORIENTATION_HORIZONTAL)
        gtk_widget_set_valign(widget, GTK_ALIGN_CENTER);
    else if (item.control.kind == ControlKind::PushButton || item.control.kind == ControlKind::DefaultPushButton ||
             item.control.kind == ControlKind::Picture)
        gtk_widget_set_halign(widget, GTK_ALIGN_CENTER);
}

GtkWidget* BuildBox(const LayoutItem& item, GtkOrientation orientation, Building& building)
{
    GtkWidget* box = gtk_box_new(orientation, SPACING);
    for (const LayoutItem& child : item.items) {
        GtkWidget* widget = Build(child, building);
        AlignInBox(widget, child, orientation);
        // The flag serves as both expand and fill: such a child gets a share of the spare room and
        // also stretches into it.
        gtk_box_pack_start(GTK_BOX(box), widget, child.expand, child.expand, 0);
    }
    return box;
}

GtkWidget* BuildGrid(const LayoutItem& item, Building& building)
{
    GtkWidget* grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), SPACING);
    gtk_grid_set_column_spacing(GTK_GRID(grid), SPACING);
    for (std::size_t row = 0; row < item.items.size(); ++row) {
        // A row item serves only as a list of cells; its own kind, indent and expand flag are not
        // looked at.
        const std::vector<LayoutItem>& cells = item.items[row].items;
        for (std::size_t column = 0; column < cells.size(); ++column) {
            GtkWidget* widget = Build(cells[column], building);
            // One expanding cell is enough to make its whole column take spare width.
            gtk_widget_set_hexpand(widget, cells[column].expand);
            gtk_widget_set_valign(widget, GTK_ALIGN_CENTER);
            gtk_grid_attach(GTK_GRID(grid), widget, int(column), int(row), 1, 1);
        }
    }
    return grid;
}

// Builds an item and everything below it, depth first in template order. That order also decides
// which radio buttons end up in one group.
GtkWidget* Build(const LayoutItem& item, Building& building)
{
    GtkWidget* widget = nullptr;
    switch (item.kind) {
    case LayoutItem::Kind::Control:
        widget = MakeControl(item.control, building.impl, building.radioGroup);
        if (item.control.kind == ControlKind::DefaultPushButton)
            building.defaultButton = widget;
        break;
    case LayoutItem::Kind::Row: widget = BuildBox(item, GTK_ORIENTATION_HORIZONTAL, building); break;
    case LayoutItem::Kind::Column: widget = BuildBox(item, GTK_ORIENTATION_VERTICAL, building); break;
    case LayoutItem::Kind::Grid: widget = BuildGrid(item, building); break;
    case LayoutItem::Kind::Frame: {
        // Made before its contents, so a group box ends the radio group of whatever came before
        // it.
        widget = MakeControl(item.control, building.impl, building.radioGroup);
        // A GtkFrame holds a single child, so several controls have to come wrapped in one row,
        // column or grid.
        for (const LayoutItem& content : item.items) {
            GtkWidget* inside = Build(content, building);
            gtk_widget_set_margin_start(inside, FRAME_PADDING);
            gtk_widget_set_margin_end(inside, FRAME_PADDING);
            gtk_widget_set_margin_top(inside, FRAME_PADDING / 2);
            gtk_widget_set_margin_bottom(inside, FRAME_PADDING);
            gtk_container_add(GTK_CONTAINER(widget), inside);
        }
        break;
    }
    case LayoutItem::Kind::Filler: widget = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0); break;
    }
    if (item.indent)
        gtk_widget_set_margin_start(widget, PixelsX(item.indent));
    // If two controls share an id, the one built later is the one found. A frame is entered after
    // its contents.
    if ((item.kind == LayoutItem::Kind::Control || item.kind == LayoutItem::Kind::Frame) && item.control.id)
        building.impl->controls[item.control.id] = widget;
    return widget;
}

} // namespace

// The static runs gtk_init_check once, and later calls repeat its first answer, even a failure
// such as no display to open.
bool InitializeDialogs()
{
    static bool initialized = gtk_init_check(nullptr, nullptr);
    return initialized;
}

// Blocks until End is called and returns its result. Each Run has its own Impl and loop, so a
// handler can open a further dialog and pass its own as ownerDialog.
int DialogBox::Run(const DialogTemplate& dialogTemplate, unsigned long ownerWindow, DialogBox* ownerDialog,
                   const Handler& handler, const std::function<void(DialogBox&)>& onShown)
{
    Impl impl;
    DialogBox dialog(&impl);
    impl.self = &dialog;
    impl.handler = handler;
    impl.onShown = onShown;
    // Held until the window is complete, so that signals raised while the widgets are built do not
    // reach the handler.
    impl.updating = true;

    impl.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(impl.window);
    gtk_window_set_title(window, dialogTemplate.caption.c_str());
    gtk_window_set_modal(window, TRUE);
    gtk_window_set_resizable(window, FALSE);
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DIALOG);
    if (ownerDialog)
        gtk_window_set_transient_for(window, GTK_WINDOW(ownerDialog->_impl->window));

    Building building{&impl};
    GtkWidget* content = Build(dialogTemplate.layout, building);
    gtk_container_set_border_width(GTK_CONTAINER(impl.window), DIALOG_BORDER);
    gtk_container_add(GTK_CONTAINER(impl.window), content);
    GtkWidget* defaultButton = building.defaultButton;
    g_signal_connect(impl.window, "delete-event", G_CALLBACK(OnDelete), &impl);
    g_signal_connect(impl.window, "key-press-event", G_CALLBACK(OnKey), &impl);
    // Showing the window also creates its GdkWindow, which the code for a foreign owner below
    // needs.
    gtk_widget_show_all(impl.window);
    if (defaultButton) {
        // Only a widget that may be the default and already sits in a window can grab it, so this
        // follows the adding of the content.
        gtk_widget_set_can_default(defaultButton, TRUE);
        gtk_widget_grab_default(defaultButton);
        gtk_widget_grab_focus(defaultButton);
    }
    if (ownerWindow && !ownerDialog) {
        GdkDisplay* display = gtk_widget_get_display(impl.window);
        if (GDK_IS_X11_DISPLAY(display)) {
            // Null when no window has this id any more; the dialog then goes without an owner.
            if (GdkWindow* owner = gdk_x11_window_foreign_new_for_display(display, ownerWindow)) {
                gdk_window_set_transient_for(gtk_widget_get_window(impl.window), owner);
                g_object_unref(owner);
            }
        }
    }
    // Cleared before Init: a Click made there is reported, while setters stay quiet through
    // Quietly.
    impl.updating = false;

    if (handler)
        handler(dialog, Event::Init, 0);
    impl.loop = g_main_loop_new(nullptr, FALSE);
    // An End during Init has already set the result, so the loop is never entered.
    if (!impl.ended) {
        g_idle_add(OnShownIdle, &impl);
        g_main_loop_run(impl.loop);
    }
    g_main_loop_unref(impl.loop);
    gtk_widget_destroy(impl.window);
    // Handles what is still queued, such as the OnShownIdle call, while impl is still there to be
    // pointed at.
    while (gtk_events_pending())
        gtk_main_iteration();
    return impl.result;
}

void DialogBox::End(int result)
{
    // The first call wins: End(1) followed by End(2) makes Run return 1.
    if (_impl->ended)
        return;
    _impl->ended = true;
    _impl->result = result;
    // Only hidden here, since End may be called from within a signal of one of the window's own
    // widgets. Run destroys it once the loop is over.
    gtk_widget_hide(_impl->window);
    if (_impl->loop)
        g_main_loop_quit(_impl->loop);
}

namespace {

// Runs a change of the procedure's without reporting it back.
template <typename Change>
void Quietly(DialogBox::Impl* impl, int id, Change change)
{
    GtkWidget* widget = impl->Control(id);
    if (!widget)
        return;
    // The old value is put back rather than false, so that a change made inside another one does
    // not end the outer one's quiet.
    bool was = impl->updating;
    impl->updating = true;
    change(widget);
    impl->updating = was;
}

} // namespace

// An id that is unknown, or that belongs to a control without a check, is passed over.
void DialogBox::SetChecked(int id, bool checked)
{
    Quietly(_impl, id, [&](GtkWidget* widget) {
        if (GTK_IS_TOGGLE_BUTTON(widget))
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), checked);
    });
}

void DialogBox::SetEnabled(int id, bool enabled)
{
    Quietly(_impl, id, [&](GtkWidget* widget) { gtk_widget_set_sensitive(widget, enabled); });
}

void DialogBox::SetRange(int id, int lowest, int highest, int pageStep)
{
    Quietly(_impl, id, [&](GtkWidget* widget) {
        if (GTK_IS_RANGE(widget)) {
            // GTK keeps a position within its range, so the range has to be set first: 150 set
            // while it is still 0 to 100 would become 100.
            gtk_range_set_range(GTK_RANGE(widget), lowest, highest);
            // The first step is the arrow keys', the second the page keys'.
            gtk_range_set_increments(GTK_RANGE(widget), 1, pageStep);
        }
    });
}

void DialogBox::SetPosition(int id, int position)
{
    Quietly(_impl, id, [&](GtkWidget* widget) {
        if (GTK_IS_RANGE(widget))
            gtk_range_set_value(GTK_RANGE(widget), position);
    });
}

bool DialogBox::IsChecked(int id) const
{
    GtkWidget* widget = _impl->Control(id);
    return widget && GTK_IS_TOGGLE_BUTTON(widget) && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget));
}

bool DialogBox::IsEnabled(int id) const
{
    // Insensitive when either the control itself or a container around it is disabled.
    GtkWidget* widget = _impl->Control(id);
    return widget && gtk_widget_get_sensitive(widget);
}

int DialogBox::GetPosition(int id) const
{
    GtkWidget* widget = _impl->Control(id);
    // GTK keeps the position as a double. Adding 0.5 before cutting gives the nearest whole number
    // for positions from zero up: 41.7 becomes 42.
    return widget && GTK_IS_RANGE(widget) ? int(gtk_range_get_value(GTK_RANGE(widget)) + 0.5) : 0;
}

std::string DialogBox::GetText(int id) const
{
    GtkWidget* widget = _impl->Control(id);
    const char* text = nullptr;
    if (!widget)
        return "";
    // Check boxes and radio buttons are GTK buttons too, so the last test covers them. Trackbars,
    // pictures and frames without a title give an empty string.
    if (GTK_IS_LABEL(widget))
        text = gtk_label_get_text(GTK_LABEL(widget));
    else if (GTK_IS_FRAME(widget))
        text = gtk_frame_get_label(GTK_FRAME(widget));
    else if (GTK_IS_BUTTON(widget))
        text = gtk_button_get_label(GTK_BUTTON(widget));
    return text ? text : "";
}

std::string DialogBox::Caption() const
{
    const char* text = gtk_window_get_title(GTK_WINDOW(_impl->window));
    return text ? text : "";
}

// Imitates the user: unlike the setters this does not go through Quietly, so the handler hears of
// it, and a disabled button does not react.
void DialogBox::Click(int id)
{
    if (GtkWidget* widget = _impl->Control(id))
        if (GTK_IS_BUTTON(widget) && gtk_widget_get_sensitive(widget))
            gtk_button_clicked(GTK_BUTTON(widget));
}

// Reported like a user's move, but only when the position really changes, since GTK raises no
// signal for an equal value.
void DialogBox::MoveTrackbar(int id, int position)
{
    if (GtkWidget* widget = _impl->Control(id))
        if (GTK_IS_RANGE(widget) && gtk_widget_get_sensitive(widget))
            gtk_range_set_value(GTK_RANGE(widget), position);
}

namespace {

// The longest wait for a press to arrive, five seconds.
constexpr gint64 PRESS_WAIT_MICROSECONDS = 5 * G_USEC_PER_SEC;
// The pause between looks at an empty event queue, one millisecond.
constexpr gulong IDLE_MICROSECONDS = 1000;

// Runs GTK's events until the count has grown past what it was, or the wait
// is over.
bool WaitForCount(const int& count, int before)
{
    const gint64 end = g_get_monotonic_time() + PRESS_WAIT_MICROSECONDS;
    // count is a reference because the callbacks raise it while the events run here.
    while (count == before && g_get_monotonic_time() < end)
        if (!g_main_context_iteration(nullptr, FALSE))
            g_usleep(IDLE_MICROSECONDS);
    return count != before;
}

} // namespace

// True means that the close request reached the window, not that the dialog ended; that is the
// handler's choice.
bool DialogBox::PressCloseBox()
{
    GdkWindow* window = gtk_widget_get_window(_impl->window);
    GdkDisplay* display = gtk_widget_get_display(_impl->window);
    if (!window || !GDK_IS_X11_DISPLAY(display))
        return false;
    // What a window manager sends for its close box and for Alt+F4.
    Display* x = GDK_DISPLAY_XDISPLAY(display);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = GDK_WINDOW_XID(window);
    event.xclient.message_type = gdk_x11_get_xatom_by_name_for_display(display, "WM_PROTOCOLS");
    // Tells the server that the data is made of 32-bit items, which Xlib takes from the longs in
    // data.l.
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(gdk_x11_get_xatom_by_name_for_display(display, "WM_DELETE_WINDOW"));
    event.xclient.data.l[1] = CurrentTime;
    // Read before the event is sent, so that its arrival shows as a difference.
    int before = _impl->closeRequests;
    // With an empty event mask the server delivers to the client that created the window, here
    // this program.
    XSendEvent(x, GDK_WINDOW_XID(window), False, NoEventMask, &event);
    // Xlib buffers requests, and without the flush this one might not leave while the wait runs.
    XFlush(x);
    return WaitForCount(_impl->closeRequests, before);
}

bool DialogBox::PressKey(unsigned keyValue)
{
    GdkWindow* window = gtk_widget_get_window(_impl->window);
    if (!window)
        return false;
    // Into GTK's own input path, as the keyboard's event arrives from the
    // server: a key sent through the server would reach only a window with the
    // keyboard's focus, which there is no window manager to give.
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    // The event owns a reference to its window and gdk_event_free releases it, so one is added
    // here.
    event->key.window = GDK_WINDOW(g_object_ref(window));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyValue;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
    if (GdkDevice* keyboard = seat ? gdk_seat_get_keyboard(seat) : nullptr)
        gdk_event_set_device(event, keyboard);
    int before = _impl->keysPressed;
    // Dispatched within this call, so the count has usually risen before the wait below begins.
    gtk_main_do_event(event);
    gdk_event_free(event);
    return WaitForCount(_impl->keysPressed, before);
}

bool DialogBox::HasEnded() const { return _impl->ended; }

unsigned long DialogBox::WindowId() const
{
    GdkWindow* window = gtk_widget_get_window(_impl->window);
    // 0 also stands for a window not yet realized, or a display other than X11.
    return window && GDK_IS_X11_WINDOW(window) ? GDK_WINDOW_XID(window) : 0;
}

namespace {

// Lets GTK finish laying out and drawing what it has been asked to.
void Settle(GtkWidget* window)
{
    while (gtk_events_pending())
        gtk_main_iteration();
    // Waits until the server has worked through the requests, so that a picture taken next
    // contains them.
    gdk_display_sync(gtk_widget_get_display(window));
}

} // namespace

DialogBox::Area DialogBox::ControlArea(int id) const
{
    Area area;
    GtkWidget* widget = _impl->Control(id);
    if (!widget)
        return area;
    // Position and size are only valid after layout, so pending events run first. An unknown id
    // has returned a default Area by now.
    Settle(_impl->window);
    gtk_widget_translate_coordinates(widget, _impl->window, 0, 0, &area.x, &area.y);
    area.width = gtk_widget_get_allocated_width(widget);
    area.height = gtk_widget_get_allocated_height(widget);
    return area;
}

DialogBox::Area DialogBox::WindowArea() const
{
    Settle(_impl->window);
    // Only the size is filled in; the position keeps its default.
    Area area;
    area.width = gtk_widget_get_allocated_width(_impl->window);
    area.height = gtk_widget_get_allocated_height(_impl->window);
    return area;
}

// The width at which GTK would show the control in full, to be held against the width from
// ControlArea; 0 for an unknown id.
int DialogBox::NeededWidth(int id) const
{
    GtkWidget* widget = _impl->Control(id);
    int least = 0, natural = 0;
    if (widget)
        gtk_widget_get_preferred_width(widget, &least, &natural);
    return natural;
}

std::vector<int> DialogBox::ControlIds() const
{
    std::vector<int> ids;
    // The map is sorted, so the ids come in ascending order, not in the order of the layout.
    for (const auto& control : _impl->controls)
        ids.push_back(control.first);
    return ids;
}

bool DialogBox::SavePicture(const std::string& file) const
{
    Settle(_impl->window);
    GdkWindow* window = gtk_widget_get_window(_impl->window);
    if (!window)
        return false;
    GdkPixbuf* picture =
        gdk_pixbuf_get_from_window(window, 0, 0, gdk_window_get_width(window), gdk_window_get_height(window));
    if (!picture)
        return false;
    // False covers a file that cannot be written as well; the reason is not kept.
    bool saved = gdk_pixbuf_save(picture, file.c_str(), "png", nullptr, nullptr);
    g_object_unref(picture);
    return saved;
}

bool SaveScreenPicture(const std::string& file)
{
    GdkWindow* root = gdk_get_default_root_window();
    if (!root)
        return false;
    // Lets this program's own windows draw first, so that they appear in the picture as they
    // should look.
    while (gtk_events_pending())
        gtk_main_iteration();
    gdk_display_sync(gdk_window_get_display(root));
    GdkPixbuf* picture =
        gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root));
    if (!picture)
        return false;
    bool saved = gdk_pixbuf_save(picture, file.c_str(), "png", nullptr, nullptr);
    g_object_unref(picture);
    return saved;
}

std::string GetDialogFont()
{
    gchar* font = nullptr;
    // g_object_get hands out a copy of the string, which has to be freed.
    g_object_get(gtk_settings_get_default(), "gtk-font-name", &font, nullptr);
    std::string name = font ? font : "";
    g_free(font);
    return name;
}

void SetDialogFont(const std::string& font)
{
    // A setting of the whole program: dialogs already open change their font too.
    g_object_set(gtk_settings_get_default(), "gtk-font-name", font.c_str(), nullptr);
}

void SetAnimations(bool on) { g_object_set(gtk_settings_get_default(), "gtk-enable-animations", on, nullptr); }

bool BringToFront(unsigned long window)
{
    GdkDisplay* display = gdk_display_get_default();
    if (!window || !display || !GDK_IS_X11_DISPLAY(display))
        return false;
    // Made only when the window exists (GDK asks the server, trapping its error).
    GdkWindow* other = gdk_x11_window_foreign_new_for_display(display, window);
    if (!other)
        return false;
    // Raising only changes the stacking order; the keyboard's focus is asked for separately below.
    gdk_window_raise(other);
    // Through the window manager where there is one (_NET_ACTIVE_WINDOW).
    gdk_x11_display_error_trap_push(display);
    gdk_window_focus(other, GDK_CURRENT_TIME);
    // Makes the server answer while the trap is still set. An error, say from a window closed
    // meanwhile, would otherwise end the program in GDK's own handler.
    gdk_display_sync(display);
    gdk_x11_display_error_trap_pop_ignored(display);
    g_object_unref(other);
    // Says that the requests were made, not that the window got the focus.
    return true;
}

void OpenWebAddress(const std::string& address)
{
    // Opens the address in the desktop's default program for it; with no error argument, a failure
    // goes unreported.
    gtk_show_uri_on_window(nullptr, address.c_str(), GDK_CURRENT_TIME, nullptr);
}

} // namespace gtkui
