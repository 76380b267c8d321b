#pragma once

namespace RidizuZO {

/// A control that the reset button can return to its default.
class IResetInterface {
public:
    virtual void Reset() = 0;

protected:
    ~IResetInterface() = default;
};

}  // namespace RidizuZO
