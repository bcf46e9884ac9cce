#include "ChooseItemFixture.h"

#include <algorithm>

namespace CZ_TEST_FILE {

class ChooseCupScreenTest : public ChooseItemTest {
protected:
    static std::string TankView()
    {
        return "<StaticTextureControl><position x='700' y='500'/><texture textureId='tankview'/><children/>"
               "</StaticTextureControl>";
    }

    ObjectWeakPointer<ChooseControlCup> FindCup()
    {
        for (const ObjectSmartPointer<ChooseControlItem>& item : Screen()->GetItems()) {
            ChooseControlCup* cup = dynamic_cast<ChooseControlCup*>(item.operator->());
            if (cup != nullptr)
                return ObjectWeakPointer<ChooseControlCup>(cup);
        }
        return ObjectWeakPointer<ChooseControlCup>();
    }

    static bool Contains(const Lines& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

// Tank 1 has just won its Silver cup: the screen presents it at once, over
// the darkening tank view, and hears "cup finished" when it has landed. At
// the next visit the cup simply stands in its place.
TEST_F(ChooseCupScreenTest, ANewSilverCupIsPresentedOnceAndStandsInItsPlaceAtTheNextVisit)
{
    PermanentStorage::SetLocalString("1 Cup", "Silver");
    // The flight lands on the cup's place.
    CupSpec spec;
    spec.keys = FlightKeys();
    spec.x = 100;
    spec.y = 100;
    MakeScreen(Books() + CupXml(spec), TankView());
    ObjectWeakPointer<ChooseControlCup> cup = FindCup();
    ASSERT_TRUE(cup != NULL);
    EXPECT_TRUE(Same(Screen()->GetActiveItem(), cup));
    EXPECT_TRUE(cup->IsBusy());
    EXPECT_TRUE(cup->IsMessageShown());
    EXPECT_EQ(PermanentStorage::GetLocalString("1 Cup Last Show"), "Silver");
    EXPECT_EQ(Heard(), Lines{"RaysAlphaChanger:change alpha to 0.0"});

    Run(screen, 1.5f);
    Frame frame = DrawFrame([&] { screen->Draw(); });
    Keep(frame, "cup_screen_presenting");
    EXPECT_TRUE(Near(Red(frame.Scene(710, 510)), 0x80, 8))
        << "the tank view, half dark: " << std::hex << frame.Scene(710, 510);
    EXPECT_EQ(frame.Scene(int(cup->GetX()) + 10, int(cup->GetY()) + 10), CUP_GREEN) << "over the darkening";
    EXPECT_EQ(Heard(), Lines{});

    Run(screen, 0.6f);
    EXPECT_EQ(Heard(), (Lines{"Choose:cup finished", "RaysAlphaChanger:change alpha to 1.0"}));
    EXPECT_TRUE(Screen()->GetActiveItem() == NULL);
    EXPECT_TRUE(cup->IsPlaced());

    MakeScreen(Books() + CupXml(spec), TankView());
    cup = FindCup();
    EXPECT_TRUE(cup->IsPlaced());
    EXPECT_FALSE(cup->IsBusy());
    EXPECT_FALSE(cup->IsMessageShown());
    EXPECT_TRUE(Same(Screen()->GetActiveItem(), Book(0)));
    Run(screen, 3.0f);
    EXPECT_FALSE(Contains(Heard(), "Choose:cup finished"));
    EXPECT_FLOAT_EQ(cup->GetX(), 100);
    EXPECT_FLOAT_EQ(cup->GetY(), 100);
}

// A cup whose data has no flight keys ends its presentation with its show:
// the screen is not left waiting for it, and answers the pointer again.
TEST_F(ChooseCupScreenTest, ACupWithoutKeysDoesNotFreezeTheScreen)
{
    PermanentStorage::SetLocalString("1 Cup", "Silver");
    CupSpec spec;
    spec.y = 100;
    MakeScreen(Books() + CupXml(spec), TankView());
    ObjectWeakPointer<ChooseControlCup> cup = FindCup();
    ASSERT_TRUE(Same(Screen()->GetActiveItem(), cup));
    Heard();
    Run(screen, 1.05f);
    EXPECT_EQ(Heard(), (Lines{"Choose:cup finished", "RaysAlphaChanger:change alpha to 1.0"}));
    EXPECT_TRUE(Screen()->GetActiveItem() == NULL);
    // The pointer finds the cup again: a click sounds.
    itemsounds::Heard();
    Press(420, 110);
    EXPECT_EQ(itemsounds::Heard(), Lines{"cup_click"});
}

} // namespace CZ_TEST_FILE
