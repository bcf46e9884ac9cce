/*
 * Gives ChooseControl the functions that build its cups and cassettes, each returned as a plain
 * ChooseControlItem.
 */
#include "game/progression/choose/ChooseItems.h"

#include "game/progression/choose/ChooseControl.h"
#include "game/progression/choose/ChooseControlCasset.h"
#include "game/progression/choose/ChooseControlCup.h"

void RegisterChooseItems()
{
    // Neither maker captures anything, so both stay valid after this function returns.
    ChooseControl::SetCupMaker(
        [](ObjectWeakPointer<XmlElement> element, bool placed, ObjectWeakPointer<Control> child) {
            return ObjectSmartPointer<ChooseControlItem>(new ChooseControlCup(element, placed, child));
        });
    ChooseControl::SetCassetteMaker([](ObjectWeakPointer<XmlElement> element) {
        return ObjectSmartPointer<ChooseControlItem>(new ChooseControlCasset(element));
    });
}
