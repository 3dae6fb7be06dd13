#pragma once

enum class CurrencyType : int { Primary = 0, Secondary = 1 };  // coins, gems
