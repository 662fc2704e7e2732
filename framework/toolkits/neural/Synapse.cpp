/*
 * Links a neuron to its receiver and sets the weight; Recycle clears both after the base class
 * part, so Create must run again before reuse.
 */
#include "framework/toolkits/neural/Synapse.h"

#include "engine/runtime/Random.h"
#include "framework/toolkits/neural/Neuron.h"

namespace QBTools::NeuralIK
{

void Synapse::Create(const Engine::Ptr<Neuron>& connectedNeuron, float weight)
{
    m_ConnectedNeuron = connectedNeuron;
    m_Weight = weight;
}

void Synapse::Mutate()
{
    m_Weight = Engine::Random::Range(0.0f, 1.0f);
}

void Synapse::Recycle()
{
    QBObject::Recycle();
    m_ConnectedNeuron.Reset();
    m_Weight = 0.0f;
}

} // namespace QBTools::NeuralIK
