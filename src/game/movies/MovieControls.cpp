#include "game/movies/MovieControls.h"

#include "game/gui/ControlFactory.h"
#include "game/movies/HeadControl.h"
#include "game/movies/MoviePlayerControl.h"

void RegisterMovieControls()
{
    ControlCreatorTable& widgets = GetControlTable(ControlFactoryLink::WIDGET);
    if (widgets.Has("MoviePlayerControl"))
        return;
    widgets.Add("MoviePlayerControl", &MakeControl<MoviePlayerControl>);
    widgets.Add("HeadControl", &MakeControl<HeadControl>);
}
