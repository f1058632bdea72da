#pragma once

#include "services/secret_store.h"

#include <QString>

namespace korvanta {

// The platform's secret store through QtKeychain: the Secret Service on Linux, the Credential
// Manager on Windows, the Keychain on macOS. Its plain-text fallback stays off, so without a
// secret store every operation fails instead of leaving a secret in a settings file.
class KeychainSecretStore final : public SecretStore {
public:
    explicit KeychainSecretStore(QString service = QStringLiteral("Korvanta"));

    void read(const std::string& name, std::function<void(Read)> done) override;
    Completion write(const std::string& name, const std::string& value) override;
    Completion remove(const std::string& name) override;

private:
    QString m_service;
};

} // namespace korvanta
