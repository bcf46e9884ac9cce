#pragma once
#include <string>

// The messages of a control that builds instances of a template when told
// to: the mutable children list (MutableChildrenListControl) and the modal
// dialog (ModalDialogCore). Their names come from the screens. A template is
// chosen, its "[name]" texts defined, then an instance is made of it.
namespace InstanceHolderReceiver {

inline constexpr char TEMPLATE[] = "template ";
// "defineText [name] value"; DefineTextMessage.h reads the argument.
inline constexpr char DEFINE_TEXT[] = "defineText ";
inline constexpr char CREATE_TOP_INSTANCE[] = "create top instance";
inline constexpr char CLEAR_CHILDREN[] = "clear children list";
// The children close instead of going at once: each stays, drawn and
// updated, while a panel in it still slides, and takes every press, hover
// and key that reaches it meanwhile; the list's own, not a template's.
inline constexpr char CLOSE_CHILDREN[] = "close children list";
inline constexpr char ERASE_TOP_CHILD[] = "erase top child";
// The modal dialog's own: a template made into a dialog at once, and the
// instance of the template chosen before.
inline constexpr char INSTANTIATE[] = "instantiate ";
inline constexpr char CREATE_INSTANCE[] = "create instance";

inline std::string Template(const std::string& name) { return TEMPLATE + name; }
inline std::string DefineText(const std::string& name, const std::string& value)
{
    return DEFINE_TEXT + name + " " + value;
}
inline std::string Instantiate(const std::string& name) { return INSTANTIATE + name; }

} // namespace InstanceHolderReceiver
