/*
 * Trains a small two-layer classifier on labelled feature vectors. Fit standardises its own copy
 * of the samples, then for each step sums the gradients of a batch of noisy picks in Backpropagate
 * and hands the sum to Optimiser. Training sees only standardised features, so Absorb must run
 * last, to fold the scaling into the first layer. A network of zeros gives the shape for the
 * weights, the gradients and the optimiser's state.
 */
#include "Fit.h"

#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "Dice.h"

namespace training {
namespace {

using platform::Network;

constexpr int Epochs = 30;
constexpr int BatchSize = 64;
constexpr float PeakRate = 0.003f;
// These two keep the network from leaning on any one measurement, which would not carry over to other scenes.
constexpr float WeightDecay = 0.03f;
// Counted in deviations of a feature, as the noise is added after standardising.
constexpr float InputNoise = 1.0f;

/// What makes each feature's mean 0 and its deviation 1.
struct Scaling {
    std::vector<float> mean;
    std::vector<float> factor;
};

// Changes the samples in place and needs at least one, as the first sets the number of features.
Scaling Standardise(std::vector<Labelled>& samples) {
    Scaling scaling;
    for (std::size_t i = 0; i < samples.front().features.size(); ++i) {
        double sum = 0;
        double squares = 0;
        for (const Labelled& sample : samples) {
            sum += sample.features[i];
            squares += sample.features[i] * sample.features[i];
        }
        const double mean = sum / static_cast<double>(samples.size());
        scaling.mean.push_back(static_cast<float>(mean));
        // The 1e-4 keeps a constant feature finite: its variance of 0 gives a factor of 100, not a
        // division by 0.
        scaling.factor.push_back(static_cast<float>(1 / std::sqrt(squares / samples.size() - mean * mean + 1e-4)));
        for (Labelled& sample : samples)
            sample.features[i] = (sample.features[i] - scaling.mean[i]) * scaling.factor[i];
    }
    return scaling;
}

/// Makes a layer that was trained on standardised features take the plain ones.
void Absorb(const Scaling& scaling, Network::Layer& layer) {
    for (std::size_t i = 0; i < layer.weights.size(); ++i) {
        // Weights lie input by input: with 3 outputs, weight 7 joins input 2 to output 1. As w *
        // (x - mean) * factor equals (w * factor) * x - (w * factor) * mean, the weight must be
        // scaled before the bias uses it.
        layer.weights[i] *= scaling.factor[i / layer.Outputs()];
        layer.biases[i % layer.Outputs()] -= layer.weights[i] * scaling.mean[i / layer.Outputs()];
    }
}

Network Zeros(std::size_t inputs, std::size_t hidden, std::size_t classes) {
    const auto layer = [](std::size_t in, std::size_t out) {
        return Network::Layer{std::vector<float>(out), std::vector<float>(in * out)};
    };
    return {{layer(inputs, hidden), layer(hidden, classes)}};
}

/// Adds one sample's gradient of the cross-entropy, and returns that loss.
float Backpropagate(const Network& network, const Labelled& sample, Network& gradient) {
    const std::vector<std::vector<float>> activations = network.Activations(sample.features);
    std::vector<float> error = activations.back();
    // Softmax with cross-entropy leaves probability minus truth as the error: 0.7, 0.2, 0.1 with
    // label 0 give -0.3, 0.2, 0.1. The label must be a valid class, as it is an index here.
    error[sample.label] -= 1;
    for (std::size_t l = network.layers.size(); l-- > 0;) {
        const std::vector<float>& input = activations[l];
        const std::size_t outputs = error.size();
        std::vector<float> earlierError(input.size());
        for (std::size_t o = 0; o < outputs; ++o) gradient.layers[l].biases[o] += error[o];
        for (std::size_t i = 0; i < input.size(); ++i) {
            const float value = input[i];
            float* row = &gradient.layers[l].weights[i * outputs];
            for (std::size_t o = 0; o < outputs; ++o) row[o] += value * error[o];
            // Only positive hidden values pass error back, and the first layer has none before it
            // to pass it to.
            if (l == 0 || value <= 0) continue;
            for (std::size_t o = 0; o < outputs; ++o)
                earlierError[i] += network.layers[l].weights[i * outputs + o] * error[o];
        }
        error = std::move(earlierError);
    }
    return -std::log(activations.back()[sample.label] + 1e-9f);
}

/// Adam, with decoupled weight decay.
class Optimiser {
public:
    explicit Optimiser(const Network& zeros) : _momentum(zeros), _variance(zeros) {}

    void Step(Network& network, const Network& gradient, float rate) {
        for (std::size_t l = 0; l < network.layers.size(); ++l) {
            for (const auto part : {&Network::Layer::biases, &Network::Layer::weights}) {
                std::vector<float>& values = network.layers[l].*part;
                for (std::size_t i = 0; i < values.size(); ++i) {
                    const float slope = (gradient.layers[l].*part)[i];
                    float& momentum = (_momentum.layers[l].*part)[i];
                    float& variance = (_variance.layers[l].*part)[i];
                    // The tiny 1e-12 terms prevent 0 / 0 where a slope stays 0. On the first step
                    // a slope s gives 0.1s / sqrt(0.01s²), so the move is about one rate, whatever
                    // the size of the summed batch.
                    momentum += 0.1f * (slope + 1e-12f - momentum);
                    variance += 0.01f * (slope * slope + 1e-12f - variance);
                    values[i] -= rate * (momentum / std::sqrt(variance) + WeightDecay * values[i]);
                }
            }
        }
    }

private:
    Network _momentum;
    Network _variance;
};

}  // namespace

Network Fit(std::vector<Labelled> samples, std::size_t hidden, std::size_t classes) {
    Dice dice(1);
    const Scaling scaling = Standardise(samples);
    const Network zeros = Zeros(scaling.mean.size(), hidden, classes);
    Network network = zeros;
    for (Network::Layer& layer : network.layers) {
        // Equal weights would get equal gradients, and the hidden values would never grow apart.
        for (float& weight : layer.weights) weight = dice.Around(std::sqrt(3.f / static_cast<float>(layer.Inputs())));
    }

    Optimiser optimiser(zeros);
    // Rounds down: 1000 samples give 468 steps, and fewer than 3 give none, which leaves the
    // network untrained.
    const std::size_t steps = Epochs * samples.size() / BatchSize;
    float loss = 0;
    for (std::size_t step = 0; step < steps; ++step) {
        Network gradient = zeros;
        for (int i = 0; i < BatchSize; ++i) {
            // A copy, or the noise would pile up in the training set.
            Labelled sample = dice.Pick(samples);
            const float noise = dice.Between(0, InputNoise);
            for (float& feature : sample.features) feature += dice.Around(noise);
            // A running mean over roughly the last 10,000 samples, for the printed line only. It
            // starts at 0, so short runs read low.
            loss += 1e-4f * (Backpropagate(network, sample, gradient) - loss);
        }
        const float progress = static_cast<float>(step) / static_cast<float>(steps);
        // Half a cosine wave: the rate is 0.003 at the start, 0.0015 halfway and nearly 0 at the
        // end.
        optimiser.Step(network, gradient, PeakRate * (1 + std::cos(progress * std::numbers::pi_v<float>)) / 2);
    }
    fmt::print("{} features, {} classes: loss {:.4f}\n", scaling.mean.size(), classes, loss);
    Absorb(scaling, network.layers.front());
    return network;
}

}  // namespace training
