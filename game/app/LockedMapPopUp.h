#pragma once
// LockedMapPopUp: the popup of the game state machine that tells what a locked map needs: the characters and gestures
// found against the counts that unlock it ("CharactersText", "GesturesText"), red while short, green once reached.
// The map menu sends it "Map" with [map], then "Info".

#include "game/app/PopUp.h"

namespace VUDaza
{

class LockedMapPopUp : public PopUp
{
public:
    LockedMapPopUp();

    void ReceiveData(const Engine::Value& reference, const std::vector<Engine::Value>& args) override;
    void Enter() override;
    void OnGuiLoaded(const std::string& name) override;

    // "<color=red>found</color> / needed" while found < needed, green otherwise.
    static std::string FormatCount(int found, int needed);

    // The map described; Count until one is sent.
    Const::EMap m_Map = Const::EMap::Count;
};

} // namespace VUDaza
