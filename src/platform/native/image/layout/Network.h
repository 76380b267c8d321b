#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <vector>

namespace platform {

/// A small fully connected network: rectified hidden layers, and a last one that gives probabilities.
struct Network {
    struct Layer {
        std::vector<float> biases;   ///< One for each output.
        std::vector<float> weights;  ///< For each input, a row with one for each output.

        std::size_t Outputs() const { return biases.size(); }
        std::size_t Inputs() const { return weights.size() / biases.size(); }
    };

    std::vector<Layer> layers;

    /// What each layer puts out, after the input itself. The last is the answer.
    std::vector<std::vector<float>> Activations(std::span<const float> input) const;
    std::vector<float> Probabilities(std::span<const float> input) const { return Activations(input).back(); }

    /// The text form is "network LAYERS", and for each layer "layer INPUTS OUTPUTS", its biases and its rows.
    /// Nothing for a text that is damaged, or whose network has another number of inputs or outputs.
    static std::optional<Network> Read(std::istream& text, std::size_t inputs, std::size_t outputs);
    void Write(std::ostream& text) const;
};

}  // namespace platform
