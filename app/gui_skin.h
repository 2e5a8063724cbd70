#pragma once

// The folder of the popup skin: "gui\blue\" on a large screen (wider than 320 pixels), else
// "gui\small\".
const char* GuiSkinFolder(bool large);
