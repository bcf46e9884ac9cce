#pragma once
#include "game/app/RecordingReceiver.h"
#include "game/gui/GuiFixture.h"
#include "game/gui/KeptControl.h"
#include "game/gui/SoundsHeard.h"
#include "game/gui/tree/ControlContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// What the button tests watch of a control built in front of a probe
// "under" that takes whatever reaches it, under a root container: the
// messages sent to the receiver "owner", the samples heard, and the presses
// that got through to the probe.
class ButtonBench {
public:
    explicit ButtonBench(const std::vector<std::string>& samples)
        : _owner(new RecordingReceiver("owner", _heard)), _sounds(samples)
    {
    }

    // The control's element is named "Kept" + the class name.
    template <class T>
    ObjectWeakPointer<T> Build(const std::string& name, const std::string& element)
    {
        RegisterKept<T>("Kept" + name);
        BuildRoot(element);
        ObjectWeakPointer<T> control = LastKept().DynamicCast<T>();
        EXPECT_TRUE(control != NULL);
        return control;
    }

    // The control as a screen has it, by its own element name.
    void BuildRoot(const std::string& element)
    {
        // The old tree goes first: its controls may hold names and stored state the new one takes up.
        root = ObjectSmartPointer<ControlContainer>();
        root = MakeContainer("<ControlContainer><FixedChildrenListControl><children>" + element +
                             "<ProbeControl name=\"under\"><area x=\"0\" y=\"0\" width=\"800\" height=\"600\"/>"
                             "</ProbeControl></children></FixedChildrenListControl></ControlContainer>");
    }

    // The messages sent, then the samples played, then the presses that
    // reached the probe, since the last call.
    Lines Events()
    {
        Lines events = _heard;
        _heard.clear();
        for (const std::string& sound : _sounds.Heard())
            events.push_back("sound " + sound);
        for (const std::string& line : ProbeLog())
            if (line == "under:down")
                events.push_back(line);
        ProbeLog().clear();
        return events;
    }

    void Click(int x, int y)
    {
        root->OnLeftButtonDown(x, y);
        root->OnLeftButtonUp(x, y);
    }

private:
    Lines _heard;
    ObjectSmartPointer<RecordingReceiver> _owner;
    SoundsHeard _sounds;

public:
    // Let go before the receiver and the sounds.
    ObjectSmartPointer<ControlContainer> root;
};
