<?php

/** @generate-class-entries */

namespace Qor\Graph;

abstract class Vertex implements Element
{
}
