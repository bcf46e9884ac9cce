-- The tank choice screen's cassette: once it is in the player, its movie
-- plays over the screen; the movie's end (or its skipping) gives the
-- cassette back, and it flies home.

LoadText("CassetteText.xml")
LoadResource("resources\\CassetteResources.xml")

-- Each cassette's movie and the title shown on its upper bar, by the
-- cassette's text id.
local CASSETTE_MOVIES = {
    CassetteMovie = { path = "movies\\cassette\\Reef.xml", title = "CassetteMovieTitle" },
}

local playingCassette = nil

function PlayCassetteMovie(cassette)
    local movie = CASSETTE_MOVIES[cassette]
    if movie == nil then
        WriteToLogColor("Cassette.lua: no movie for the cassette " .. cassette, "Red")
        return
    end
    playingCassette = cassette
    SendMessage("Choose movie", "template CassetteMovieTemplate")
    SendMessage("Choose movie", "create top instance")
    SendMessage("Cassette movie", "title " .. movie.title)
    SendMessage("Cassette movie", "play " .. movie.path)
end

function CassetteMovieFinished()
    SendMessage("post:Choose movie", "clear children list")
    if playingCassette ~= nil then
        SendMessage("ChooseScreen", "From movie " .. playingCassette)
        playingCassette = nil
    end
end

-- The screen's title went when the cassette was pressed; it comes back with
-- the cassette.
function CassetteHome()
    SendMessage("RaysAlphaChanger", "change alpha to 1.0")
end
