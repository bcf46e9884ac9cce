/*
 * Writes two private flags of an Application directly, through its friendship; nothing else in the
 * application runs.
 */
#include "game/app/frame/ApplicationTestHook.h"

#include "game/app/frame/Application.h"

void ApplicationTestHook::SetLoading(Application& application, bool loading) { application._loading = loading; }

void ApplicationTestHook::SetShowingSplash(Application& application, bool showing) { application._splash = showing; }
