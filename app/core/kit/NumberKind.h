#pragma once

// Which decimals of the login record a number shows: a quantity's, a price's
// or an amount's; None for every other number.
enum class NumberKind { None, Quantity, Price, Amount };
