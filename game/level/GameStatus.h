#pragma once
namespace GameFramework::MineGame {

// Where the game is: no level running (home screen), a level being played, a level
// won (the win sequence runs), the settings popup open over a level.
enum class GameStatus : int { Normal = 0, GameStart = 1, GameOver = 2, GamePause = 3 };

}  // namespace GameFramework::MineGame
