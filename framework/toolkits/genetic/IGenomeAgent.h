#pragma once
// IGenomeAgent: something that acts a genome out (in a scene, for a simulator that scores genomes by their agents'
// deeds). The toolkit itself only attaches genomes (AttachedGenome) and asks for a fresh start (ResetProps); the rest
// is for agent-based simulators.

#include "engine/base/Ptr.h"

namespace QBTools::ZivuvOZ
{

class Genome;

class IGenomeAgent
{
public:
    virtual ~IGenomeAgent() = default;

    virtual Engine::Ptr<Genome> AttachedGenome() const = 0;
    virtual void SetAttachedGenome(const Engine::Ptr<Genome>& genome) = 0;
    virtual bool IsDead() const = 0;
    virtual void EvaluateGenome() = 0;
    virtual void MarkProps() = 0;
    virtual void ResetProps() = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void Activate(bool active) = 0;
    virtual void ActivateRecorderMode(bool recorderMode) = 0;
    virtual void ApplyNextInput() = 0;
};

} // namespace QBTools::ZivuvOZ
