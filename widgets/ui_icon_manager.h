// Helpers for setting up actions and windows. Only the tool-window hook exists yet.
#pragma once

// Run right after a tool window is built on first use; does nothing.
void afterWindowCreated();
