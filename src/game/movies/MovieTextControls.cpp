/*
 * Adds the movie text control's creator to the OWN table, unless the name is already there.
 */
#include "game/movies/MovieTextControls.h"

#include "game/gui/factory/ControlFactory.h"
#include "game/movies/MovieTextControl.h"

void RegisterMovieTextControls()
{
    ControlCreatorTable& own = GetControlTable(ControlFactoryLink::OWN);
    if (own.Has("MovieTextControl"))
        return;
    own.Add("MovieTextControl", &MakeControl<MovieTextControl>);
}
