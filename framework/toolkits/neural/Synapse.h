#pragma once
// Synapse: a weighted link of a perceptron's neuron to the neuron it sends to. Pooled (Recycler); the link to the
// receiving neuron does not own it (neurons belong to their layers).

#include "framework/core/QBObject.h"

namespace QBTools::NeuralIK
{

class Neuron;

class Synapse : public QBObject
{
public:
    void Create(const Engine::Ptr<Neuron>& connectedNeuron, float weight);
    // A new weight, a random float in [0, 1].
    void Mutate();
    void Recycle() override;

    // The receiving neuron; none once it is gone or the link was recycled.
    Engine::Ptr<Neuron> ConnectedNeuron() const { return m_ConnectedNeuron.Lock(); }
    float Weight() const { return m_Weight; }

private:
    Engine::WeakPtr<Neuron> m_ConnectedNeuron;
    float m_Weight = 0.0f;
};

} // namespace QBTools::NeuralIK
