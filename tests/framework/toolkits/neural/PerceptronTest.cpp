/*
 * Tests a small neural network whose layers form a closed ring: the output neurons link back to
 * the inputs. The tests build networks whole or layer by layer, run one frame pass and check what
 * arrives at the next layer. Neurons and synapses come from shared pools, so the last test counts
 * what goes back and whether a rebuild takes it out again. In most cases expected values are
 * computed from the drawn numbers, not written down.
 */
#include "framework/toolkits/neural/Perceptron.h"

#include "engine/base/Number.h"
#include "engine/runtime/Random.h"
#include "framework/core/Recycler.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

using namespace QBTools;
using namespace QBTools::NeuralIK;
using Engine::Ptr;

namespace
{

using PerceptronTest = QuorvaneTest::TestEnvironment;

TEST_F(PerceptronTest, CreateBuildsARingOfThreeLayers)
{
    auto net = Engine::New<Perceptron>();
    net->Create(2, 3, 1, 1);
    // The arguments yield layers of 2, 3 and 1 neurons, kept in the order input, hidden, output.
    ASSERT_EQ(net->Layers().size(), 3u);
    EXPECT_TRUE(net->IsValid());
    EXPECT_EQ(net->InputLayer(), net->Layers()[0]);
    EXPECT_EQ(net->OutputLayer(), net->Layers()[2]);

    const auto& inputs = net->Layers()[0]->Neurons();
    const auto& hidden = net->Layers()[1]->Neurons();
    const auto& outputs = net->Layers()[2]->Neurons();
    ASSERT_EQ(inputs.size(), 2u);
    ASSERT_EQ(hidden.size(), 3u);
    ASSERT_EQ(outputs.size(), 1u);
    for (const auto& n : inputs)
    {
        // Input neurons start with a result of 1, equal to the default threshold, while hidden
        // neurons start at 0.
        EXPECT_EQ(n->Result(), 1.0f);
        ASSERT_EQ(n->Synapses().size(), 3u);
        // Links follow the next layer's order.
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(n->Synapses()[i]->ConnectedNeuron(), hidden[i]);
    }
    for (const auto& n : hidden)
    {
        ASSERT_EQ(n->Synapses().size(), 1u);
        EXPECT_EQ(n->Synapses()[0]->ConnectedNeuron(), outputs[0]);
        EXPECT_EQ(n->Result(), 0.0f);
    }
    ASSERT_EQ(outputs[0]->Synapses().size(), 2u); // back to the inputs
    EXPECT_EQ(outputs[0]->Synapses()[1]->ConnectedNeuron(), inputs[1]);
    for (const auto& layer : net->Layers())
        for (const auto& n : layer->Neurons())
        {
            // A new network has thresholds of 1 and weights of 0; other values come from a frame
            // pass.
            EXPECT_EQ(n->Threshold(), 1.0f);
            for (const auto& s : n->Synapses())
                EXPECT_EQ(s->Weight(), 0.0f);
        }
}

TEST_F(PerceptronTest, LayersAddedOutOfOrderAreRefused)
{
    struct Case
    {
        const char* what;
        void (*build)(Perceptron&);
        size_t layers;
        const char* line;
    };
    // The comma operator runs the calls in order, and the last one in each row is the one refused.
    // The layer count shows that a refusal adds nothing, as in the third row, where three layers
    // stay after the fourth call.
    const Case cases[] = {
        {"output after the input only", [](Perceptron& p) { p.AddInputLayer(2), p.AddOutputLayer(1); }, 1,
         "Perceptron.AddOutputLayer() failed - please add the layers orderly"},
        {"a second input layer", [](Perceptron& p) { p.AddInputLayer(2), p.AddInputLayer(2); }, 1,
         "Perceptron.AddInputLayer() failed - please add the layers orderly"},
        {"hidden after the output",
         [](Perceptron& p) { p.AddInputLayer(1), p.AddHiddenLayer(1), p.AddOutputLayer(1), p.AddHiddenLayer(1); }, 3,
         "Perceptron.AddHiddenLayer() failed - please add the layers orderly"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Cleared so that a message from an earlier case cannot satisfy this one.
        m_Log.Clear();
        auto net = Engine::New<Perceptron>();
        c.build(*net);
        EXPECT_EQ(net->Layers().size(), c.layers);
        EXPECT_TRUE(m_Log.Contains(std::string("Error - ") + c.line));
    }

    // A hidden layer needs no input layer before it; two layers are not a network.
    auto net = Engine::New<Perceptron>();
    // Two hidden layers are accepted one after the other, but connecting them fails because a ring
    // needs three layers.
    net->AddHiddenLayer(2);
    net->AddHiddenLayer(2);
    EXPECT_EQ(net->Layers().size(), 2u);
    EXPECT_FALSE(net->IsValid());
    net->ConnectLayers();
    EXPECT_TRUE(m_Log.Contains("Perceptron.ConnectLayers() failed - not enough layers - m_Layers.Count: 2"));
}

TEST_F(PerceptronTest, TwoLayerNetworkFramePassDoesNothing)
{
    auto net = Engine::New<Perceptron>();
    net->AddHiddenLayer(1);
    net->AddHiddenLayer(1);
    // A result of 5 is well above the threshold of 1, so a pass that did run would spend it.
    net->Layers()[0]->SetResult(5);
    m_Log.Clear();
    net->FrameUpdate();
    EXPECT_EQ(net->Layers()[0]->Neurons()[0]->Result(), 5.0f);
    // A threshold still at its default shows that no new numbers were drawn either.
    EXPECT_EQ(net->Layers()[0]->Neurons()[0]->Threshold(), 1.0f);
    EXPECT_TRUE(m_Log.Lines().empty());
}

TEST_F(PerceptronTest, NeuronFiresFromItsThresholdOn)
{
    auto sender = Recycler::Create<Neuron>();
    auto receiver = Recycler::Create<Neuron>();
    // The first number is the threshold and the second the value that is sent. A firing neuron
    // delivers value * weight = 3 * 0.5 = 1.5, independent of how large its own result is.
    sender->Create(2.0f, 3.0f);
    sender->AddSynapse(receiver, 0.5f);

    sender->SetResult(1); // below the threshold: nothing sent, the result is spent all the same
    sender->Propagate();
    EXPECT_EQ(receiver->Result(), 0.0f);
    EXPECT_EQ(sender->Result(), 0.0f);

    // The comparison includes equality. The result is spent after firing too, so one input cannot
    // fire twice.
    sender->SetResult(2); // equal to the threshold: fires
    sender->Propagate();
    EXPECT_FLOAT_EQ(receiver->Result(), 1.5f);
    EXPECT_EQ(sender->Result(), 0.0f);
}

TEST_F(PerceptronTest, FramePassDrawsAnewAndLogsTheOutputs)
{
    // A fixed seed makes the drawn weights and values the same on each run.
    Engine::Random::InitState(7);
    auto net = Engine::New<Perceptron>();
    net->Create(1, 1, 1, 1);
    // A maximum of 0 forces all drawn thresholds to 0.
    net->SetMaxThreshold(0.0f); // every neuron fires
    net->SetMaxValue(1.0f);
    net->SetLogTime(true);
    // Cleared just before the pass, because the log lines are counted below.
    m_Log.Clear();
    net->FrameUpdate();

    const auto& hidden = net->Layers()[1]->Neurons()[0];
    const auto& output = net->Layers()[2]->Neurons()[0];
    const auto& input = net->Layers()[0]->Neurons()[0];
    EXPECT_EQ(hidden->Threshold(), 0.0f);
    // The input fired into the hidden neuron, which fired into the output (logged before it propagates, then spent),
    // which fired back into the input.
    const float toOutput = hidden->Value() * hidden->Synapses()[0]->Weight();
    EXPECT_EQ(output->Result(), 0.0f);
    // The output fires last in the ring, so what it sends is still waiting in the input. The
    // input's starting 1 was spent earlier and is not part of the sum.
    EXPECT_FLOAT_EQ(input->Result(), output->Value() * output->Synapses()[0]->Weight());
    // The output value is logged first, the elapsed time second.
    ASSERT_EQ(m_Log.Lines().size(), 2u);
    EXPECT_EQ(m_Log.Lines()[0].text, Engine::Number::ToString(toOutput));
    // The duration varies from run to run, so just its form with four decimals is checked.
    EXPECT_THAT(m_Log.Lines()[1].text, testing::MatchesRegex("Perceptron\\.Update\\(\\): [0-9]+\\.[0-9]{4}"));
}

TEST_F(PerceptronTest, ClearGivesEverythingBackToThePools)
{
    auto net = Engine::New<Perceptron>();
    net->Create(2, 3, 1, 1);
    net->Clear();
    EXPECT_TRUE(net->Layers().empty());
    EXPECT_FALSE(net->InputLayer());
    EXPECT_FALSE(net->OutputLayer());
    EXPECT_EQ(Recycler::GetRecyclementStack<NeuronLayer>().size(), 3u);
    // 2 + 3 + 1 neurons.
    EXPECT_EQ(Recycler::GetRecyclementStack<Neuron>().size(), 6u);
    EXPECT_EQ(Recycler::GetRecyclementStack<Synapse>().size(), 11u); // 2 x 3 + 3 x 1 + 1 x 2
    // Pooled neurons must be back at their defaults, or the next network would start with old
    // links, thresholds and results.
    for (const auto& neuron : Recycler::GetRecyclementStack<Neuron>())
    {
        EXPECT_TRUE(neuron->Synapses().empty());
        EXPECT_EQ(neuron->Threshold(), 1.0f);
        EXPECT_EQ(neuron->Result(), 0.0f);
    }
    for (const auto& synapse : Recycler::GetRecyclementStack<Synapse>())
    {
        // The link is dropped too, so a pooled synapse does not refer to a neuron that may be
        // reused elsewhere.
        EXPECT_FALSE(synapse->ConnectedNeuron());
        EXPECT_EQ(synapse->Weight(), 0.0f);
    }

    // A new network takes them from the pools.
    net->Create(2, 3, 1, 1);
    // The created counts equal those of one network, so the second build made no new objects and
    // emptied the neuron pool.
    EXPECT_EQ(Recycler::CreatedCount<Neuron>(), 6);
    EXPECT_EQ(Recycler::CreatedCount<Synapse>(), 11);
    EXPECT_TRUE(Recycler::GetRecyclementStack<Neuron>().empty());
    // Reset returns the neurons to the pool just as Clear does.
    net->Reset();
    EXPECT_EQ(Recycler::GetRecyclementStack<Neuron>().size(), 6u);
}

} // namespace
