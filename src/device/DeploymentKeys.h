#pragma once
// The game's own deployment settings, beside the engine's (content server, ads, download limits):
// the store pages, the maker's pages, the share texts, the project's folder on the content server
// and the ad units. main hands them to the program; data/deployment.json sets every one.
#include <span>

#include "platform/Deployment.h"

namespace pelora {

std::span<const DeploymentKey> gameDeploymentKeys();

}  // namespace pelora
