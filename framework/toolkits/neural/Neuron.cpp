/*
 * Keeps one unit's threshold, value and incoming sum, and passes signals on by adding straight
 * into the sums of the linked neurons. The caller decides the order in which neurons propagate.
 */
#include "framework/toolkits/neural/Neuron.h"

#include "engine/runtime/Random.h"
#include "framework/core/Recycler.h"

namespace QBTools::NeuralIK
{

void Neuron::Create(float threshold, float value)
{
    m_Threshold = threshold;
    m_Value = value;
}

void Neuron::AddSynapse(const Engine::Ptr<Neuron>& connectedNeuron, float weight)
{
    Engine::Ptr<Synapse> synapse = Recycler::Create<Synapse>();
    synapse->Create(connectedNeuron, weight);
    m_Synapses.push_back(std::move(synapse));
}

void Neuron::Mutate(float maxThreshold, float maxValue)
{
    m_Threshold = Engine::Random::Range(0.0f, maxThreshold);
    m_Value = Engine::Random::Range(0.0f, maxValue);
    for (const auto& synapse : m_Synapses)
        synapse.Get()->Mutate();
}

// With result 1, threshold 0.5 and value 0.8, a link of weight 0.25 adds 0.2 to its target. The
// reset comes last, so anything a neuron sends to itself in this call is dropped.
void Neuron::Propagate()
{
    if (m_Result >= m_Threshold)
        for (const auto& synapse : m_Synapses)
            if (Neuron* target = synapse.Get()->ConnectedNeuron().Get())
                target->m_Result += synapse.Get()->Weight() * m_Value;
    m_Result = 0.0f;
}

void Neuron::Recycle()
{
    QBObject::Recycle();
    for (const auto& synapse : m_Synapses)
        Recycler::ReturnQB(synapse);
    m_Synapses.clear();
    m_Value = 0.0f;
    // Create does not touch the result, so a sum left here would carry over into the next use.
    m_Result = 0.0f;
    m_Threshold = 1.0f;
}

} // namespace QBTools::NeuralIK
