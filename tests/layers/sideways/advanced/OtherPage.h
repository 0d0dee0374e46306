#pragma once
// The other page.
class OtherPage {};
