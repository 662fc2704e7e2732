#pragma once
// FSMState: the base of every state of a state machine (FSM). The machine decides when a state enters, exits, is
// asked to exit and gets its passes (see FSM.h); this class holds the state's side: its flags and state time, the
// virtual operations with their base behaviour, the sub state machines it owns, and the exchange table through which
// states hand values to each other.
//
// A subclass ends itself with EndState() (or by setting m_IsOver): it leaves its stack at the machine's next
// processing. A state is stacked and driven while Active(); in each frame pass it runs FrontUpdate when it and every
// owning state up the tree are at the top of their machines, BackgroundUpdate otherwise; its sub machines get their
// passes only in front unless they were set to run in the background.

#include "engine/base/Hashtable.h"
#include "engine/base/Ptr.h"
#include "engine/base/Value.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/FSM.h"
#include "framework/core/Finder.h"
#include "framework/core/QBObject.h"
#include "framework/util/SystemExtensionsReads.h"

#include <string>
#include <vector>

namespace QBTools
{

class FSMState : public QBObject
{
public:
    static constexpr const char* c_Tag = "FSMState";

    // Without a reference (set one with SetReference before registering).
    FSMState();
    // A missing reference is reported ("FSMState must have a non null reference identifier").
    explicit FSMState(const Engine::Value& reference);

    // Builds the name: full type name, " - ", the reference's full type name, "." and the reference's text. Called by
    // the machine when the state is registered (or queued as a volatile state).
    void Initialize() override;
    // Shuts the sub state machines down, unlinks the machine, shuts the children down, then logs "Shutdown: ".
    void Shutdown() override;
    void Reset() override;
    // Children, front test, state time, FrontUpdate or BackgroundUpdate, then the sub state machines.
    void FrameUpdate() override;
    void FixedStepUpdate() override;
    void LateFrameUpdate() override;
    void DebugGui() override;
    void DebugDraw() override;

    // Sets the over flag: the state leaves its stack at its machine's next processing.
    void EndState() { m_IsOver = true; }

    // Operations the machine calls. The base Enter and Exit log and then load or unload the exchange-table data.
    virtual void Enter();
    virtual void Exit();
    virtual void OnStateWillEnter(const Engine::Ptr<FSMState>& enteringState) { (void)enteringState; }
    virtual void OnStateHasEntered(const Engine::Ptr<FSMState>& enteringState) { (void)enteringState; }
    virtual void OnStateWillExit(const Engine::Ptr<FSMState>& exitingState) { (void)exitingState; }
    virtual void OnStateHasExited(const Engine::Ptr<FSMState>& exitingState) { (void)exitingState; }
    // Logs and sets the need-to-exit flag; called at every processing while a Replace or Clear waits.
    virtual void AskForExit(const Engine::Ptr<FSMState>& nextState);
    // True exactly when a next state is given.
    virtual bool CanMoveTo(const Engine::Ptr<FSMState>& nextState) { return static_cast<bool>(nextState); }
    virtual bool IsOver() { return m_IsOver; }
    virtual void FrontUpdate() {}
    virtual void FrontFixedUpdate() {}
    virtual void FrontLateUpdate() {}
    virtual void BackgroundUpdate() {}
    virtual void BackgroundFixedUpdate() {}
    virtual void BackgroundLateUpdate() {}
    virtual void FrontToBack();
    virtual void FrontToBackPostFadeIn();
    virtual void BackToFront();
    virtual void BackToFrontPreFadeOut();
    virtual void OnTopStateChanged(const Engine::Ptr<FSMState>& topState);
    // Passed on to the state that owns this state's machine, so the notification climbs to the root.
    virtual void OnSubStateChanged(const Engine::Ptr<FSMState>& topState);
    // Where a subclass reads its inputs from the exchange table (on Enter) and writes its outputs (on Exit).
    virtual void LoadDataFromExchangeTable() {}
    virtual void UnloadDataFromExchangeTable() {}

    // The machine's enter and exit steps without the exception handler. Nothing calls them; the machine does the
    // same steps itself.
    void OnInternalEnter();
    void OnInternalExit();
    void OnInternalTopStateChanged(const Engine::Ptr<FSMState>& topState) { OnTopStateChanged(topState); }

    // Front and background passes down the tree (the machine calls them when the stack index changes).
    void FrontToBackInternal();
    void BackToFrontInternal();
    void FrontToBackPostFadeInInternal();
    void BackToFrontPreFadeOutInternal();
    // Stores the stack index; moving between two stacked positions notifies FrontToBack (lost the top) or
    // BackToFront (came back to it). Entering or leaving the stack notifies nothing.
    void SetStackIndex(int newIndex);

    // Sub state machines, kept by reference and in the order they were added (the passes walk that order).
    void PushSubFsm(const Engine::Ptr<FSM>& fsm) { PushSubFsm(fsm, true); }
    void PushSubFsm(const Engine::Ptr<FSM>& fsm, bool initialize);
    // The removed machine, shut down when asked (which clears its parent link), or none.
    Engine::Ptr<FSM> RemoveSubFsm(const Engine::Value& identifier, bool shutdown = true);
    void ClearSubFsms(bool shutdown);
    const Engine::Hashtable& SubFsms() const { return m_SubFsm; }
    const std::vector<Engine::Ptr<FSM>>& SubFsmsList() const { return m_SubFsmList; }

    std::string FormatSubStatesList(int indentLevel) const;

    // Properties.
    Engine::Ptr<FSM> Fsm() const { return m_Fsm.Lock(); }
    void SetFsm(const Engine::Ptr<FSM>& fsm) { m_Fsm = fsm; }
    // -1 while off the stack.
    int StackIndex() const { return m_StackIndex; }
    bool IsTopStateSelf() const { return m_StackIndex == 0; }
    // Index 0 in a machine that stands in front (and so on up the tree).
    bool IsTopStateInHierarchy() const;
    const Engine::Value& Reference() const { return m_Reference; }
    void SetReference(const Engine::Value& reference) { m_Reference = reference; }
    // Set while stacked, from the push until the state leaves.
    bool Active() const { return m_Active; }
    bool NeedToExit() const { return m_NeedToExit; }
    // Seconds since the state last entered (scaled frame time, frame passes only).
    float StateTime() const { return m_StateTime; }
    const std::string& Name() const { return m_Name; }
    bool IsDead() const { return m_IsDead; }
    void SetIsDead(bool dead) { m_IsDead = dead; }

    // The exchange table, one table shared by every state of every machine. Reads store their default under an
    // absent key unless told not to; see SystemExtensionsReads.h for the typed-read rules.
    static void WriteValue(const Engine::Value& key, Engine::Value value);
    static Engine::Value ReadValueSimple(const Engine::Value& key, const Engine::Value& defaultValue,
                                         bool addIfMissing = true);
    template <class V>
    static V ReadValue(const Engine::Value& key, V defaultValue, bool addIfMissing = true)
    {
        return SystemExtensions::ReadValue<V>(ExchangeTable(), key, std::move(defaultValue), addIfMissing);
    }
    template <class T>
    static Engine::Ptr<T> ReadQBValue(const Engine::Value& key, Engine::Ptr<T> defaultValue, bool addIfMissing = true)
    {
        return SystemExtensions::ReadQBValue<T>(ExchangeTable(), key, std::move(defaultValue), addIfMissing);
    }
    static void ClearExchangeTable();
    static const Engine::Hashtable& ExchangeTable();

    // Finder's out form below `root`, or below the state's GUI root when no root is given: `objectName` found by
    // exact name (the root itself not considered) into `obj`, its active flag set to `setActive` when that has a
    // value; a miss logs "<objectName> is invalid" under "Error" when logError is set.
    bool FindSceneObject(Engine::Ptr<Engine::SceneObject>& obj, std::string_view objectName,
                         std::optional<bool> setActive = std::nullopt,
                         const Engine::Ptr<Engine::SceneObject>& root = nullptr, bool logError = true) const
    {
        return Finder::FindSceneObject(obj, root ? root : m_GuiRoot, objectName, setActive, logError);
    }
    // The same for the first component T of the object found.
    template <class T>
    bool FindComponent(Engine::Ptr<T>& comp, std::string_view objectName, std::optional<bool> setActive = std::nullopt,
                       const Engine::Ptr<Engine::SceneObject>& root = nullptr, bool logError = true) const
    {
        return Finder::FindComponent<T>(comp, root ? root : m_GuiRoot, objectName, setActive, false, logError);
    }

protected:
    // The machine writes these; subclasses set m_IsOver to end themselves.
    std::string m_Name;
    Engine::Value m_Reference;
    int m_StackIndex = -1;
    bool m_Active = false;
    bool m_IsOver = true;
    bool m_NeedToExit = false;
    Engine::WeakPtr<FSM> m_Fsm;
    Engine::Hashtable m_SubFsm;
    std::vector<Engine::Ptr<FSM>> m_SubFsmList;
    float m_StateTime = 0;
    bool m_IsDead = false;
    // Default root of the scene lookups below the state's GUI.
    Engine::Ptr<Engine::SceneObject> m_GuiRoot;

private:
    friend class FSM;

    // The push steps: flags reset, state time 0, Active set, over flag cleared.
    void PrepareEnter();
    // Off the stack: Active and need-to-exit cleared, index -1.
    void LeaveStack();
};

} // namespace QBTools
