#pragma once
// A small application root for the command-line job: it runs the framework's root with one application state,
// clones a template at start, and reports what ran when the application quits.

#include "framework/core/MobileMain.h"

#include <string>

namespace QuorvaneApp
{

class TestRoot : public QBTools::MobileMain
{
public:
    void OnFrame() override;
    void OnAppQuit() override;

    // A template under the resource folder cloned when the application starts; empty: none.
    std::string m_StartTemplate;

protected:
    void OnCreated() override;
    void StartApplication() override;

private:
    int m_Frames = 0;
};

void RegisterTestRootTypes();

} // namespace QuorvaneApp
