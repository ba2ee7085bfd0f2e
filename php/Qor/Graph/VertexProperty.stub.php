<?php

/** @generate-class-entries */

namespace Qor\Graph;

abstract class VertexProperty implements Property, Element
{
}
