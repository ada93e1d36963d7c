#pragma once
// Contract of every framework module: set up once by the root manager while it is created.
namespace kit {

class TarvelManager;

class ISetup {
public:
    virtual ~ISetup() = default;
    /// The manager that set this module up (nullptr before Setup).
    virtual TarvelManager* GetTarvelManager() const = 0;
    /// Called once by the root manager; stores it, publishes the module's Instance and loads its state.
    virtual void Setup(TarvelManager* manager) = 0;
};

}  // namespace kit
