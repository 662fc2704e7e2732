#pragma once
// NeuronLayer: one layer of a perceptron, an ordered list of pooled neurons that it owns.

#include "framework/core/QBObject.h"
#include "framework/toolkits/neural/Neuron.h"

#include <vector>

namespace QBTools::NeuralIK
{

class NeuronLayer : public QBObject
{
public:
    // Appends `layerSize` pooled neurons with threshold 1 and value 0 (none for a size of 0 or less).
    void Create(int layerSize);
    void SetResult(int result);
    // For each neuron of `otherLayer` in order, every neuron of this layer gets a link to it with weight 0.
    void ConnectLayer(const NeuronLayer& otherLayer);
    void Mutate(float maxThreshold, float maxValue);
    void Propagate();
    // The neurons' results joined by ", " at the console's information level.
    void LogResults() const;
    // Gives the neurons (and their links) back to their pools.
    void Recycle() override;

    const std::vector<Engine::Ptr<Neuron>>& Neurons() const { return m_Neurons; }

private:
    std::vector<Engine::Ptr<Neuron>> m_Neurons;
};

} // namespace QBTools::NeuralIK
