/*
 * Makes MovieTextControl creatable by its class name, with the Has check keeping a repeated call
 * from adding it twice.
 */
#include "game/movies/subtitles/MovieTextControls.h"

#include "game/gui/factory/ControlFactory.h"
#include "game/movies/subtitles/MovieTextControl.h"

void RegisterMovieTextControls()
{
    ControlCreatorTable& own = GetControlTable(ControlFactoryLink::OWN);
    if (own.Has("MovieTextControl"))
        return;
    own.Add("MovieTextControl", &MakeControl<MovieTextControl>);
}
