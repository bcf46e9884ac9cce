#pragma once
#include <string>

// Whether the launcher may write into the home it is given. An administrator
// who runs it as root with a user's HOME (or a user who runs it with another
// user's) would otherwise leave files there that the home's own user can no
// longer write: its log, its settings, the folders on the way to them. Those
// are checked before anything is written, in every mode.
namespace launcher {

// Why nothing may be written: the home folder, or one of the folders the
// launcher writes (its log's under the state folder, its settings' under the
// settings folder, its cache's) or one on the way to them from the home (or
// from the folder an XDG variable names), is not this user's own; "" when
// each of them is this user's, or not made yet. Owners are read without
// following links: a link is judged by its owner and by what it leads to,
// and named as a link, with where it leads and what to do. The reason says
// what is kept out of: the home, where it is the home that is another's.
std::string ForeignHomeReason();

} // namespace launcher
