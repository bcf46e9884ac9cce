/*
 * Maps control names to creator functions and builds controls from XML elements. Registration
 * fills the table of one factory link, and the factory function passes that same link on when a
 * control is wanted, so the two must keep naming the same link. The creators share one signature,
 * parent and element in, owning pointer out. A plain control class needs only the generic creator;
 * the variable-driven switch is a template, so its creator first reads the element to choose the
 * scope and value type.
 */
#include "game/controls/CommonControls.h"

#include "game/controls/AlphaChangeControl.h"
#include "game/controls/BrighteningControl.h"
#include "game/controls/ButtonControl.h"
#include "game/controls/CheckBoxControl.h"
#include "game/controls/ColorRectangleControl.h"
#include "game/controls/ContextHelpClientControl.h"
#include "game/controls/ContextHelpServerControl.h"
#include "game/controls/DarkeningControl.h"
#include "game/controls/DragSensorControl.h"
#include "game/controls/EditControl.h"
#include "game/controls/EffectShowingControl.h"
#include "game/controls/FixedAlphaControl.h"
#include "game/controls/FpsControl.h"
#include "game/controls/HScrollPanelControl.h"
#include "game/controls/InOutMovingControl.h"
#include "game/controls/KeyListeningControl.h"
#include "game/controls/LayeredAnimation.h"
#include "game/controls/ListboxControl.h"
#include "game/controls/LongLifeParentControl.h"
#include "game/controls/LongLifeStorageControl.h"
#include "game/controls/MRContextHelpClientControl.h"
#include "game/controls/MaskZGlassControl.h"
#include "game/controls/MaxScrollButtonControl.h"
#include "game/controls/MessageButtonControl.h"
#include "game/controls/MessageZGlassControl.h"
#include "game/controls/MinScrollButtonControl.h"
#include "game/controls/ModalDialogControl.h"
#include "game/controls/MovableTextureControl.h"
#include "game/controls/MovingControl.h"
#include "game/controls/MutableChildrenListControl.h"
#include "game/controls/OneTabControl.h"
#include "game/controls/ProgressBarControl.h"
#include "game/controls/RaisingTextureControl.h"
#include "game/controls/RectangleChildrenMaskControl.h"
#include "game/controls/RectangleFrameControl.h"
#include "game/controls/ReminderControl.h"
#include "game/controls/RotationControl.h"
#include "game/controls/ScrollDispatcherControl.h"
#include "game/controls/SequentialChildControl.h"
#include "game/controls/SequentialParentControl.h"
#include "game/controls/SingletonAdapterControl.h"
#include "game/controls/SliderControl.h"
#include "game/controls/SplashesControl.h"
#include "game/controls/TabSetControl.h"
#include "game/controls/StartupProgressControl.h"
#include "game/controls/StaticTextControl.h"
#include "game/controls/StaticTextureControl.h"
#include "game/controls/TemplateInstanceControl.h"
#include "game/controls/TextureChildrenMaskControl.h"
#include "game/controls/TextureFrameControl.h"
#include "game/controls/TimeScaleControl.h"
#include "game/controls/VScrollPanelControl.h"
#include "game/controls/VariableContextHelpControl.h"
#include "game/controls/VariableDrivenSwitchControl.h"
#include "game/controls/XYZoomControl.h"
#include "game/controls/XmlFileControl.h"
#include "game/controls/ZGlassControl.h"
#include "game/controls/ZeroAlphaControl.h"
#include "game/controls/ZoomChangeControl.h"
#include "game/controls/ZoomControl.h"
#include "game/gui/ControlFactory.h"

// Can be called repeatedly: the first call fills the table and later ones return early. A new
// control needs its header included above, since its creator is instantiated here, and one more
// entry below.
void RegisterCommonControls()
{
    // Held by reference, so that the entries go into the link's own table and not into a copy.
    ControlCreatorTable& table = GetControlTable(ControlFactoryLink::COMMON);
    // One name stands for the whole set, because the entries are added together. If this entry is
    // ever removed or renamed, the test must use another name from the list, or a second call
    // would add the names all over again.
    if (table.Has("XmlFileControl"))
        return;
    // The key is a string of its own, not derived from the class. Renaming a class therefore
    // leaves the key alone, and changing a key changes the name under which the control is looked
    // up.
    table.Add("XmlFileControl", &MakeControl<XmlFileControl>);
    table.Add("TemplateInstanceControl", &MakeControl<TemplateInstanceControl>);
    table.Add("MutableChildrenListControl", &MakeControl<MutableChildrenListControl>);
    table.Add("SequentialChildControl", &MakeControl<SequentialChildControl>);
    table.Add("SequentialParentControl", &MakeControl<SequentialParentControl>);
    table.Add("EffectShowingControl", &MakeControl<EffectShowingControl>);
    table.Add("StaticTextControl", &MakeControl<StaticTextControl>);
    table.Add("LongLifeStorageControl", &MakeControl<LongLifeStorageControl>);
    table.Add("LongLifeParentControl", &MakeControl<LongLifeParentControl>);
    // The one entry without the generic creator: the class is a template over scope and value
    // type, which are known only once the element's "variable" child has been read. This function
    // picks the instantiation and then uses the generic creator itself.
    table.Add("VariableDrivenSwitchControl", &CreateVariableDrivenSwitchControl);
    table.Add("FpsControl", &MakeControl<FpsControl>);
    table.Add("TimeScaleControl", &MakeControl<TimeScaleControl>);
    table.Add("InOutMovingControl", &MakeControl<InOutMovingControl>);
    table.Add("MovingControl", &MakeControl<MovingControl>);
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

// Has the same parameters and result as the creators in the table, but leaves the choice of the
// control to the link lookup.
ObjectSmartPointer<Control> CommonControlFactory(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
{
    return CreateFromLink(ControlFactoryLink::COMMON, parent, xe);
}

namespace {

// Second half of the choice: the scope is already fixed as a template argument, and the type
// string selects the value type. Three types times two scopes make six instantiations, all
// compiled here. A new value type needs one more branch, which then serves both scopes.
template <class Scope>
ObjectSmartPointer<Control> CreateSwitchOfScope(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe,
                                                const std::string& type)
{
    // The comparison is exact and case-sensitive, so "Int" would match no branch and end at the
    // assertion.
    if (type == "string")
        return MakeControl<VariableDrivenSwitchControl<Scope, std::string>>(parent, xe);
    if (type == "int")
        return MakeControl<VariableDrivenSwitchControl<Scope, int>>(parent, xe);
    if (type == "bool")
        return MakeControl<VariableDrivenSwitchControl<Scope, bool>>(parent, xe);
    // An unknown type is an error in the data. Should execution go on after the assertion, the
    // caller receives an empty pointer instead of a control.
    ASSERT(false);
    return ObjectSmartPointer<Control>();
}

} // namespace

// Turns two attribute strings into a compile-time type. For example, scope "global" with type
// "int" goes through CreateSwitchOfScope<Global> and makes a VariableDrivenSwitchControl<Global,
// int>. The parent and the whole element are passed on unchanged to the control.
ObjectSmartPointer<Control> CreateVariableDrivenSwitchControl(ObjectWeakPointer<Control> parent,
                                                              ObjectWeakPointer<XmlElement> xe)
{
    // The element must have a "variable" child, whose attributes are read straight away.
    ObjectWeakPointer<XmlElement> variable = xe->GetFirstChildElement("variable");
    std::string type = variable->GetStringAttribute("type");
    std::string scope = variable->GetStringAttribute("scope");
    // The scope is decided first, so an element with both a wrong scope and a wrong type stops at
    // the assertion below, before its type is looked at.
    if (scope == "local")
        return CreateSwitchOfScope<Local>(parent, xe, type);
    if (scope == "global")
        return CreateSwitchOfScope<Global>(parent, xe, type);
    // Reached for a scope other than "local" or "global"; as with an unknown type, the result is
    // then an empty pointer.
    ASSERT(false);
    return ObjectSmartPointer<Control>();
}
