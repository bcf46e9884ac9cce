#include "game/movies/MovieTextControls.h"

#include "game/gui/ControlFactory.h"
#include "game/movies/MovieTextControl.h"

void RegisterMovieTextControls()
{
    ControlCreatorTable& own = GetControlTable(ControlFactoryLink::OWN);
    if (own.Has("MovieTextControl"))
        return;
    own.Add("MovieTextControl", &MakeControl<MovieTextControl>);
}
