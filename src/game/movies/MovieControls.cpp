/*
 * Adds the creators of the movie controls to the widget table, each under the name it is looked up
 * by.
 */
#include "game/movies/MovieControls.h"

#include "game/gui/factory/ControlFactory.h"
#include "game/movies/HeadControl.h"
#include "game/movies/MoviePlayerControl.h"
#include "game/movies/MoviesControl.h"
#include "game/movies/PersDialogControl.h"

void RegisterMovieControls()
{
    ControlCreatorTable& widgets = GetControlTable(ControlFactoryLink::WIDGET);
    // The first name stands for the whole group, so a repeated call adds nothing.
    if (widgets.Has("MoviePlayerControl"))
        return;
    widgets.Add("MoviePlayerControl", &MakeControl<MoviePlayerControl>);
    widgets.Add("MoviesControl", &MakeControl<MoviesControl>);
    widgets.Add("PersDialogControl", &MakeControl<PersDialogControl>);
    widgets.Add("HeadControl", &MakeControl<HeadControl>);
}
