/*
 * Ties four widget names to the functions that create their controls, so that the control factory
 * can build them by name.
 */
#include "game/movies/player/MovieControls.h"

#include "game/gui/factory/ControlFactory.h"
#include "game/movies/head/HeadControl.h"
#include "game/movies/player/MoviePlayerControl.h"
#include "game/movies/player/MoviesControl.h"
#include "game/movies/dialogs/PersDialogControl.h"

void RegisterMovieControls()
{
    ControlCreatorTable& widgets = GetControlTable(ControlFactoryLink::WIDGET);
    // The first name stands for all four, since they are added together.
    if (widgets.Has("MoviePlayerControl"))
        return;
    widgets.Add("MoviePlayerControl", &MakeControl<MoviePlayerControl>);
    widgets.Add("MoviesControl", &MakeControl<MoviesControl>);
    widgets.Add("PersDialogControl", &MakeControl<PersDialogControl>);
    widgets.Add("HeadControl", &MakeControl<HeadControl>);
}
