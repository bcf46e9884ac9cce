#pragma once
#include <string>
#include <utility>
#include <vector>

// What a dialog holds and how its controls are arranged: rows, columns,
// grids and titled frames, laid out by GTK's own containers so that every
// text gets the room its font needs, at any font size. Sizes given in dialog
// units (a quarter of the dialog font's average character width across, an
// eighth of its height down) are least sizes; a control never gets less than
// its text needs.
namespace gtkui {

enum class ControlKind {
    GroupBox,
    CheckBox,
    RadioButton, // consecutive radio buttons form one group
    Label,
    CenteredLabel,
    Trackbar,
    PushButton,
    DefaultPushButton,
    Picture, // the picture's PNG or JPEG bytes, scaled to the control's size
};

struct ControlTemplate {
    int id = 0;
    ControlKind kind = ControlKind::Label;
    int width = 0, height = 0; // least size in dialog units; 0: what the control needs
    std::string text;
    std::string picture;
};

struct LayoutItem {
    enum class Kind {
        Control,
        Row,    // items side by side
        Column, // items one below the other
        Grid,   // items are Rows; their cells line up in columns
        Frame,  // a titled frame (a GroupBox control) around its one item
        Filler, // takes spare room, pushing what follows to the far end
    };
    Kind kind = Kind::Control;
    ControlTemplate control; // for Control and Frame
    std::vector<LayoutItem> items;
    bool expand = false; // takes a share of the spare room along its row or column
    int indent = 0;      // dialog units of room before it, as for options that belong to the one above
};

inline LayoutItem Control(ControlTemplate control, bool expand = false)
{
    LayoutItem item;
    item.control = std::move(control);
    item.expand = expand;
    return item;
}

inline LayoutItem Group(LayoutItem::Kind kind, std::vector<LayoutItem> items, bool expand = false)
{
    LayoutItem item;
    item.kind = kind;
    item.items = std::move(items);
    item.expand = expand;
    return item;
}

inline LayoutItem Row(std::vector<LayoutItem> items, bool expand = false)
{
    return Group(LayoutItem::Kind::Row, std::move(items), expand);
}

inline LayoutItem Column(std::vector<LayoutItem> items, bool expand = false)
{
    return Group(LayoutItem::Kind::Column, std::move(items), expand);
}

inline LayoutItem Grid(std::vector<LayoutItem> rows) { return Group(LayoutItem::Kind::Grid, std::move(rows)); }

inline LayoutItem Frame(int id, std::string title, LayoutItem content, bool expand = false)
{
    LayoutItem item = Group(LayoutItem::Kind::Frame, {std::move(content)}, expand);
    item.control = {id, ControlKind::GroupBox, 0, 0, std::move(title), ""};
    return item;
}

inline LayoutItem Filler() { return Group(LayoutItem::Kind::Filler, {}, true); }

inline LayoutItem Indented(int units, LayoutItem item)
{
    item.indent = units;
    return item;
}

struct DialogTemplate {
    std::string caption;
    LayoutItem layout;
};

} // namespace gtkui
