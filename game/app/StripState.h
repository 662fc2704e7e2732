#pragma once
// StripState: a comic strip of the game state machine (the tutorial and the green, yellow and gray bins): one page at
// a time, its text from the language table and its picture from the selector "Image", with "Prev", "Next" and, on the
// last page, "Ok", which ends the strip. Page i's text id is the reference's name followed by i with at least two
// digits (Tutorial_00, Tutorial_01, ... Tutorial_100); the strip has as many pages as the language has such ids in a
// row. While it runs, only Unloading may replace it.

#include "game/app/Const.h"
#include "game/app/GameState.h"

#include <string>

namespace Engine
{
class RichTextLabel;
}

namespace VUDaza
{

class SpriteSelector;

class StripState : public GameState
{
public:
    // The suffix of the page text ids.
    static constexpr const char* c_StripTextFormat = "_{0:00}";

    // `reference`: an EGameState (Tutorial, GreenBin, YellowBin, GrayBin), whose name starts the page ids.
    explicit StripState(const Engine::Value& reference);

    void Enter() override;
    void Exit() override;
    bool CanMoveTo(const Engine::Ptr<QBTools::FSMState>& nextState) override;
    bool OnUIButton(const Engine::Ptr<Engine::Button>& button) override;
    void OnGuiLoaded(const std::string& name) override;
    // A page was shown; hasNext: it is not the last.
    virtual void OnSetStrip(int page, bool hasNext)
    {
        (void)page;
        (void)hasNext;
    }

    // Shows `page`: its text and picture, and the controls that fit it.
    void SetStrip(int page);
    // The page's text id exists in the loaded language.
    bool ContainsStripIdx(int page) const;
    // The text id of `page`.
    std::string StripTextId(int page) const;

    // The reference's name followed by c_StripTextFormat.
    std::string m_StripTextFormat;
    Engine::Ptr<Engine::SceneObject> m_Prev;
    Engine::Ptr<Engine::SceneObject> m_Next;
    Engine::Ptr<Engine::SceneObject> m_Ok;
    Engine::Ptr<Engine::RichTextLabel> m_Text;
    Engine::Ptr<SpriteSelector> m_SpriteSelector;
    // The page shown; -1 before the first.
    int m_StripIdx = -1;
};

} // namespace VUDaza
