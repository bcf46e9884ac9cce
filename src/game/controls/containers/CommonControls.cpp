/*
 * Connects control names used in XML with the code that builds them. RegisterCommonControls fills
 * the table of the COMMON factory link with a creator function for each name, and
 * CommonControlFactory later builds through that same link, so registration has to come first.
 * Nearly all entries use the generic MakeControl; the variable-driven switch has a creator of its
 * own here, which reads the element to pick a template instantiation, first by scope and then by
 * value type.
 */
#include "game/controls/containers/CommonControls.h"

#include "game/controls/changers/AlphaChangeControl.h"
#include "game/controls/changers/BrighteningControl.h"
#include "game/controls/forms/ButtonControl.h"
#include "game/controls/forms/CheckBoxControl.h"
#include "game/controls/pictures/ColorRectangleControl.h"
#include "game/controls/help/ContextHelpClientControl.h"
#include "game/controls/help/ContextHelpServerControl.h"
#include "game/controls/changers/DarkeningControl.h"
#include "game/controls/forms/DragSensorControl.h"
#include "game/controls/forms/EditControl.h"
#include "game/controls/pictures/EffectShowingControl.h"
#include "game/controls/changers/FixedAlphaControl.h"
#include "game/controls/status/FpsControl.h"
#include "game/controls/scroll/HScrollPanelControl.h"
#include "game/controls/containers/InOutMovingControl.h"
#include "game/controls/forms/KeyListeningControl.h"
#include "game/controls/animation/LayeredAnimation.h"
#include "game/controls/scroll/ListboxControl.h"
#include "game/controls/containers/LongLifeParentControl.h"
#include "game/controls/containers/LongLifeStorageControl.h"
#include "game/controls/help/MRContextHelpClientControl.h"
#include "game/controls/masks/MaskZGlassControl.h"
#include "game/controls/scroll/MaxScrollButtonControl.h"
#include "game/controls/forms/MessageButtonControl.h"
#include "game/controls/masks/MessageZGlassControl.h"
#include "game/controls/scroll/MinScrollButtonControl.h"
#include "game/controls/forms/ModalDialogControl.h"
#include "game/controls/pictures/MovableTextureControl.h"
#include "game/controls/containers/MovingControl.h"
#include "game/controls/containers/MutableChildrenListControl.h"
#include "game/controls/forms/OneTabControl.h"
#include "game/controls/status/ProgressBarControl.h"
#include "game/controls/pictures/RaisingTextureControl.h"
#include "game/controls/masks/RectangleChildrenMaskControl.h"
#include "game/controls/pictures/RectangleFrameControl.h"
#include "game/controls/changers/ReminderControl.h"
#include "game/controls/changers/RotationControl.h"
#include "game/controls/scroll/ScrollDispatcherControl.h"
#include "game/controls/containers/SequentialChildControl.h"
#include "game/controls/containers/SequentialParentControl.h"
#include "game/controls/changers/SingletonAdapterControl.h"
#include "game/controls/scroll/SliderControl.h"
#include "game/controls/pictures/SplashesControl.h"
#include "game/controls/forms/TabSetControl.h"
#include "game/controls/status/StartupProgressControl.h"
#include "game/controls/forms/StaticTextControl.h"
#include "game/controls/pictures/StaticTextureControl.h"
#include "game/controls/containers/TemplateInstanceControl.h"
#include "game/controls/masks/TextureChildrenMaskControl.h"
#include "game/controls/pictures/TextureFrameControl.h"
#include "game/controls/changers/TimeScaleControl.h"
#include "game/controls/scroll/VScrollPanelControl.h"
#include "game/controls/help/VariableContextHelpControl.h"
#include "game/controls/containers/VariableDrivenSwitchControl.h"
#include "game/controls/changers/XYZoomControl.h"
#include "game/controls/containers/XmlFileControl.h"
#include "game/controls/masks/ZGlassControl.h"
#include "game/controls/changers/ZeroAlphaControl.h"
#include "game/controls/changers/ZoomChangeControl.h"
#include "game/controls/changers/ZoomControl.h"
#include "game/gui/factory/ControlFactory.h"

// Registration stores function pointers and builds no control. A new common control needs its
// header included above and an entry here; without the entry the class compiles, but this link
// does not know its name.
void RegisterCommonControls()
{
    // A reference, so the entries go into the link's own table, the one CommonControlFactory
    // reaches through the same COMMON constant.
    ControlCreatorTable& table = GetControlTable(ControlFactoryLink::COMMON);
    // One name stands for the whole table: it is entered below together with the rest, so its
    // presence means that an earlier call has filled the table, and a repeated call adds nothing
    // twice. If this entry is ever renamed or removed, the test has to move to another name that
    // is still registered.
    if (table.Has("XmlFileControl"))
        return;
    // The string is what the XML uses and is not tied to the class by the compiler: renaming a
    // class leaves its key as it was, and changing a key breaks the screens that use it. Taking
    // the address of MakeControl<T> instantiates it for that class, which is why the full class
    // definitions are included above and not just declared.
    table.Add("XmlFileControl", &MakeControl<XmlFileControl>);
    table.Add("TemplateInstanceControl", &MakeControl<TemplateInstanceControl>);
    table.Add("MutableChildrenListControl", &MakeControl<MutableChildrenListControl>);
    table.Add("SequentialChildControl", &MakeControl<SequentialChildControl>);
    table.Add("SequentialParentControl", &MakeControl<SequentialParentControl>);
    table.Add("EffectShowingControl", &MakeControl<EffectShowingControl>);
    table.Add("StaticTextControl", &MakeControl<StaticTextControl>);
    // This and the next entry work as a pair: a LongLifeParentControl looks its storage up by
    // receiver name in its constructor, so the storage has to be built before any parent that
    // names it.
    table.Add("LongLifeStorageControl", &MakeControl<LongLifeStorageControl>);
    table.Add("LongLifeParentControl", &MakeControl<LongLifeParentControl>);
    // The exception to MakeControl: VariableDrivenSwitchControl is a class template, and its two
    // arguments are known only once the element's "variable" child has been read. The function is
    // defined further down; its declaration in the header is enough to take its address here.
    table.Add("VariableDrivenSwitchControl", &CreateVariableDrivenSwitchControl);
    table.Add("FpsControl", &MakeControl<FpsControl>);
    // Entered without any condition, like the rest, although it is a developer's tool: whether it
    // is present depends on the screens that name it.
    table.Add("TimeScaleControl", &MakeControl<TimeScaleControl>);
    table.Add("InOutMovingControl", &MakeControl<InOutMovingControl>);
    table.Add("MovingControl", &MakeControl<MovingControl>);
    // The zoom family has three entries, this one, ZoomControl and XYZoomControl. Their base
    // CommonZoomControl has none, since its constructor reads no factors from the element.
    table.Add("ZoomChangeControl", &MakeControl<ZoomChangeControl>);
    table.Add("AlphaChangeControl", &MakeControl<AlphaChangeControl>);
    table.Add("ReminderControl", &MakeControl<ReminderControl>);
    table.Add("ProgressBarControl", &MakeControl<ProgressBarControl>);
    table.Add("StartupProgressControl", &MakeControl<StartupProgressControl>);
    table.Add("StaticTextureControl", &MakeControl<StaticTextureControl>);
    table.Add("ZGlassControl", &MakeControl<ZGlassControl>);
    table.Add("MaskZGlassControl", &MakeControl<MaskZGlassControl>);
    table.Add("MessageZGlassControl", &MakeControl<MessageZGlassControl>);
    table.Add("DarkeningControl", &MakeControl<DarkeningControl>);
    table.Add("BrighteningControl", &MakeControl<BrighteningControl>);
    // A key without the "Control" ending: the names follow no rule that code could rely on.
    table.Add("LayeredAnimation", &MakeControl<LayeredAnimation>);
    table.Add("ButtonControl", &MakeControl<ButtonControl>);
    table.Add("MessageButtonControl", &MakeControl<MessageButtonControl>);
    table.Add("OneTabControl", &MakeControl<OneTabControl>);
    table.Add("ContextHelpServerControl", &MakeControl<ContextHelpServerControl>);
    table.Add("ContextHelpClientControl", &MakeControl<ContextHelpClientControl>);
    table.Add("MRContextHelpClientControl", &MakeControl<MRContextHelpClientControl>);
    table.Add("VariableContextHelpControl", &MakeControl<VariableContextHelpControl>);
    table.Add("EditControl", &MakeControl<EditControl>);
    table.Add("SplashesControl", &MakeControl<SplashesControl>);
    table.Add("MovableTextureControl", &MakeControl<MovableTextureControl>);
    table.Add("HScrollPanelControl", &MakeControl<HScrollPanelControl>);
    table.Add("ModalDialogControl", &MakeControl<ModalDialogControl>);
    table.Add("DragSensorControl", &MakeControl<DragSensorControl>);
    table.Add("VScrollPanelControl", &MakeControl<VScrollPanelControl>);
    table.Add("ZoomControl", &MakeControl<ZoomControl>);
    table.Add("RectangleFrameControl", &MakeControl<RectangleFrameControl>);
    table.Add("TextureFrameControl", &MakeControl<TextureFrameControl>);
    table.Add("ColorRectangleControl", &MakeControl<ColorRectangleControl>);
    table.Add("RotationControl", &MakeControl<RotationControl>);
    table.Add("XYZoomControl", &MakeControl<XYZoomControl>);
    table.Add("ZeroAlphaControl", &MakeControl<ZeroAlphaControl>);
    table.Add("RaisingTextureControl", &MakeControl<RaisingTextureControl>);
    table.Add("SingletonAdapterControl", &MakeControl<SingletonAdapterControl>);
    table.Add("FixedAlphaControl", &MakeControl<FixedAlphaControl>);
    table.Add("RectangleChildrenMaskControl", &MakeControl<RectangleChildrenMaskControl>);
    table.Add("TextureChildrenMaskControl", &MakeControl<TextureChildrenMaskControl>);
    table.Add("ListboxControl", &MakeControl<ListboxControl>);
    table.Add("MinScrollButtonControl", &MakeControl<MinScrollButtonControl>);
    table.Add("MaxScrollButtonControl", &MakeControl<MaxScrollButtonControl>);
    table.Add("ScrollDispatcherControl", &MakeControl<ScrollDispatcherControl>);
    table.Add("KeyListeningControl", &MakeControl<KeyListeningControl>);
    table.Add("TabSetControl", &MakeControl<TabSetControl>);
    table.Add("CheckBoxControl", &MakeControl<CheckBoxControl>);
    table.Add("SliderControl", &MakeControl<SliderControl>);
}

// Asks the common link alone, using the table filled above; before RegisterCommonControls has run,
// the names entered there are not yet known to it.
ObjectSmartPointer<Control> CommonControlFactory(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
{
    return CreateFromLink(ControlFactoryLink::COMMON, parent, xe);
}

namespace {

// The second half of the choice: the scope is already fixed as a template argument, and the type
// text picks the value type. With two scopes and three types, six classes are instantiated from
// here. A new value type needs one more branch, and then serves both scopes.
template <class Scope>
ObjectSmartPointer<Control> CreateSwitchOfScope(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe,
                                                const std::string& type)
{
    // The comparisons are exact, case included: "int" matches, "Int" goes on to the failure below.
    if (type == "string")
        return MakeControl<VariableDrivenSwitchControl<Scope, std::string>>(parent, xe);
    if (type == "int")
        return MakeControl<VariableDrivenSwitchControl<Scope, int>>(parent, xe);
    if (type == "bool")
        return MakeControl<VariableDrivenSwitchControl<Scope, bool>>(parent, xe);
    // The text quotes the element's name and the type found, so that the faulty XML can be
    // recognised from the message.
    ASSERT_TEXT(false, "the <variable> of the <" + xe->NameRef() + "> has the type \"" + type +
                           "\", not \"string\", \"int\" or \"bool\"");
    // Gives the function a result if execution continues past the check: an empty pointer, meaning
    // that no control was built.
    return ObjectSmartPointer<Control>();
}

} // namespace

// Turns two run-time texts into template arguments, one after the other: scope "global" with type
// "int" ends in VariableDrivenSwitchControl<Global, int>. It takes the same parameters as the
// MakeControl functions, so it can stand in the table beside them.
ObjectSmartPointer<Control> CreateVariableDrivenSwitchControl(ObjectWeakPointer<Control> parent,
                                                              ObjectWeakPointer<XmlElement> xe)
{
    ObjectWeakPointer<XmlElement> variable = xe->GetFirstChildElement("variable");
    std::string type = variable->GetStringAttribute("type");
    std::string scope = variable->GetStringAttribute("scope");
    // The scope is judged first, so an element with both a wrong scope and a wrong type is
    // reported for its scope; the type is checked only after the scope has been accepted.
    if (scope == "local")
        return CreateSwitchOfScope<Local>(parent, xe, type);
    if (scope == "global")
        return CreateSwitchOfScope<Global>(parent, xe, type);
    ASSERT_TEXT(false, "the <variable> of the <" + xe->NameRef() + "> has the scope \"" + scope +
                           "\", not \"local\" or \"global\"");
    // As with an unknown type, no control rather than one of a guessed scope.
    return ObjectSmartPointer<Control>();
}
