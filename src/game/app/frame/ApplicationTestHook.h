#pragma once

class Application;

// Only tests reach it: puts an application into the states it otherwise
// enters only on its own way through a start (loading the start script, the
// splash screens), so that one step of that way is tried alone.
class ApplicationTestHook {
public:
    static void SetLoading(Application& application, bool loading);
    static void SetShowingSplash(Application& application, bool showing);
};
