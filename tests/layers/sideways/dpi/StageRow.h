#pragma once
// A control the page is made of.
class StageRow {};
