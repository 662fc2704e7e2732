#pragma once
// Neuron: a threshold unit of a perceptron. It receives weighted values into its result and, once the result reaches
// its threshold, sends its own value through its links. Pooled (Recycler); it owns its links.

#include "framework/core/QBObject.h"
#include "framework/toolkits/neural/Synapse.h"

#include <vector>

namespace QBTools::NeuralIK
{

class Neuron : public QBObject
{
public:
    void Create(float threshold, float value);
    void SetResult(int result) { m_Result = static_cast<float>(result); }
    // Appends a pooled link to `connectedNeuron`.
    void AddSynapse(const Engine::Ptr<Neuron>& connectedNeuron, float weight);
    // A random threshold in [0, maxThreshold], value in [0, maxValue], then a random weight for every link in order.
    void Mutate(float maxThreshold, float maxValue);
    // When the result reaches the threshold, every link adds weight x value to its neuron's result; then the result
    // goes back to 0 whether the neuron fired or not.
    void Propagate();
    // Gives the links back to their pool; value 0, result 0, threshold 1.
    void Recycle() override;

    float Result() const { return m_Result; }
    float Threshold() const { return m_Threshold; }
    float Value() const { return m_Value; }
    // The links in the order they were added (transient).
    const std::vector<Engine::Ptr<Synapse>>& Synapses() const { return m_Synapses; }

private:
    std::vector<Engine::Ptr<Synapse>> m_Synapses;
    float m_Value = 0.0f;
    float m_Result = 0.0f;
    float m_Threshold = 1.0f;
};

} // namespace QBTools::NeuralIK
