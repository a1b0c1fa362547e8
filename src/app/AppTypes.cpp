// Placeholder translation unit of the app library until the managers land.
