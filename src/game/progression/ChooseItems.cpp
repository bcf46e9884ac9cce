#include "game/progression/ChooseItems.h"

#include "game/progression/ChooseControl.h"
#include "game/progression/ChooseControlCasset.h"
#include "game/progression/ChooseControlCup.h"

void RegisterChooseItems()
{
    ChooseControl::SetCupMaker(
        [](ObjectWeakPointer<XmlElement> element, bool placed, ObjectWeakPointer<Control> child) {
            return ObjectSmartPointer<ChooseControlItem>(new ChooseControlCup(element, placed, child));
        });
    ChooseControl::SetCassetteMaker([](ObjectWeakPointer<XmlElement> element) {
        return ObjectSmartPointer<ChooseControlItem>(new ChooseControlCasset(element));
    });
}
