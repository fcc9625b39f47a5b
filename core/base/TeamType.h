#pragma once
// The maker team whose content-delivery group serves a game's remote files.
namespace GameFramework {

enum class TeamType { Team2 = 0, Team3 = 1, Team4 = 2, Team5 = 3, Team6 = 4, Team_wb = 5 };

}  // namespace GameFramework
